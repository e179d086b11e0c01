/*
 * Gives the fuzz targets their shared means: text and moments drawn from the fuzzer's bytes, a
 * UTF-8 check, and a folder emptied for each input. A broken property aborts the process, which is
 * what makes libFuzzer record the input. LLVMFuzzerInitialize runs once before the first input and
 * may extend the command line to say where such inputs go.
 */
#include "tests/fuzz/fuzzsupport.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace kivora::fuzz {

void require(bool holds, const char *property, const char *file, int line)
{
    if (holds)
        return;
    std::fprintf(stderr, "\n*** property broken at %s:%d: %s\n", file, line, property);
    std::abort();
}

// Reads each lead byte for the length, gathers six bits from each trailing byte, then judges the
// finished value. E2 82 AC gives 0x2, 0x82 and at last 0x20AC.
bool isValidUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        char32_t value = 0;
        // The smallest value that needs this many bytes; anything below it is an overlong form. C0
        // 80 decodes to 0, under 0x80, and is rejected.
        char32_t lowest = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0) {
            length = 2, value = lead & 0x1F, lowest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, value = lead & 0x0F, lowest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, value = lead & 0x07, lowest = 0x10000;
        } else {
            // A trailing byte with no lead before it, or a byte from F8 upwards.
            return false;
        }
        // Has to come before the loop, which would otherwise read past the end of a cut-off
        // sequence.
        if (i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k) {
            const auto trail = static_cast<unsigned char>(text[i + k]);
            if ((trail & 0xC0) != 0x80)
                return false;
            value = (value << 6) | (trail & 0x3F);
        }
        // The bit patterns alone let too much through: F4 90 80 80 gives 0x110000, beyond the last
        // code point.
        if (value < lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// Does not check its argument: callers must pass a scalar value, or the result is not valid UTF-8.
// U+10000 becomes F0 90 80 80.
std::string utf8Of(char32_t c)
{
    std::string text;
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
    return text;
}

namespace {

char32_t consumeCharacter(FuzzedDataProvider &data)
{
    static constexpr std::array<char32_t, 9> special = {
        U'"', U',', U'\r', U'\n', U' ', U'\t', U'#', 0xE765 /* the quote escape */, U'€'};
    // The first five cases get one draw in eight each, the default the other three.
    switch (data.ConsumeIntegralInRange<int>(0, 7)) {
    case 0: return special[data.ConsumeIntegralInRange<size_t>(0, special.size() - 1)];
    case 1: return data.ConsumeIntegralInRange<char32_t>(0x20, 0x7E);
    case 2: return data.ConsumeIntegralInRange<char32_t>(0x4E00, 0x9FA5);  // Chinese
    case 3: return data.ConsumeIntegralInRange<char32_t>(0xE000, 0xF8FF);  // private use
    case 4: return data.ConsumeIntegralInRange<char32_t>(0x10000, 0x10FFFF);
    default: {
        const char32_t c = data.ConsumeIntegralInRange<char32_t>(0, 0xFFFF);
        // Surrogates have no UTF-8 form, so they are replaced here before utf8Of sees them.
        return c >= 0xD800 && c <= 0xDFFF ? U'?' : c;
    }
    }
}

}  // namespace

std::string consumeText(FuzzedDataProvider &data, size_t maxCharacters)
{
    std::string text;
    const size_t count = data.ConsumeIntegralInRange<size_t>(0, maxCharacters);
    // Once its bytes are used up the provider returns the lowest value of each range, so going on
    // would only append quotes. The limit counts characters; each takes up to four bytes.
    for (size_t i = 0; i < count && data.remaining_bytes() > 0; ++i)
        text += utf8Of(consumeCharacter(data));
    return text;
}

LocalDateTime consumeMoment(FuzzedDataProvider &data)
{
    using namespace std::chrono;
    const sys_days first{year{1} / January / 1};
    const sys_days last{year{9999} / December / 31};
    const auto day = data.ConsumeIntegralInRange<long long>(first.time_since_epoch().count(),
                                                            last.time_since_epoch().count());
    const long long second = data.ConsumeIntegralInRange<long long>(0, 86399);
    // Drawing a day number instead of separate fields rules out dates such as 31 February. Days
    // count from 1970 and are negative before it: day -1, second 0 gives -86400, midnight on 31
    // December 1969.
    return LocalDateTime::fromWallSeconds(day * 86400 + second);
}

const std::filesystem::path &ScratchFolder::fresh()
{
    // Never destroyed, so the clean-up at exit can still name it.
    static const auto *folder = [] {
        // mkdtemp writes the chosen name over the X's, so it needs a modifiable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "kivora-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        return new std::filesystem::path(pattern);
    }();
    // A static initialiser runs once, so the clean-up is registered once however many inputs
    // follow.
    static const bool removedAtExit = std::atexit([] { std::filesystem::remove_all(*folder); }) == 0;
    (void)removedAtExit;
    for (const auto &entry : std::filesystem::directory_iterator(*folder))
        std::filesystem::remove_all(entry.path());
    return *folder;
}

// A file that cannot be opened reads as empty, the same as an empty one.
std::string readBytes(const std::filesystem::path &path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path &path, std::string_view bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing brings out buffered write errors, and a failed open ends here too. A target must
    // not go on with a file that lacks its input.
    if (!file.flush())
        std::abort();
}

std::string listing(const std::filesystem::path &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order; sorting makes listings comparable.
    std::sort(names.begin(), names.end());
    std::string text;
    for (const auto &name : names)
        text += name + '\n';
    return text;
}

}  // namespace kivora::fuzz

// A target started by hand (to replay an input, or for a longer run) would leave its
// findings in the current folder, which is often the source tree: unless the command
// line names a place, they go to the build folder's findings/<target>/.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Static because argv points into both vectors after this function returns.
    static std::vector<std::string> added;
    static std::vector<char *> arguments;
    for (int i = 1; i < *argc; ++i) {
        if (std::string_view((*argv)[i]).starts_with("-artifact_prefix="))
            return 0;
    }
    const std::filesystem::path target = std::filesystem::path((*argv)[0]).filename();
    const std::filesystem::path findings = std::filesystem::path(KIVORA_FUZZ_FINDINGS) / target;
    std::error_code ignored;
    std::filesystem::create_directories(findings, ignored);
    // libFuzzer puts the prefix directly before the file name, so the closing slash is needed to
    // make it a folder.
    added.push_back("-artifact_prefix=" + findings.string() + "/");
    arguments.assign(*argv, *argv + *argc);
    arguments.push_back(added.back().data());
    // argv ends with a null pointer that argc leaves out: two arguments grow to four entries, and
    // argc becomes 3.
    arguments.push_back(nullptr);
    *argc = static_cast<int>(arguments.size()) - 1;
    *argv = arguments.data();
    return 0;
}
