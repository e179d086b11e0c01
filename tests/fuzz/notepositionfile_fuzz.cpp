// pset.dat: a file of any bytes reads as two finite numbers (or the reset position),
// which are written back in the number form and read again unchanged; any finite
// position written reads back exactly; a top typed as a number reads back as that number.
#include "core/formats/notepositionfile.h"
#include "tests/fuzz/fuzzsupport.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <optional>

namespace kivora {
namespace {

float consumeFinite(FuzzedDataProvider &input)
{
    const float value = std::bit_cast<float>(input.ConsumeIntegral<std::uint32_t>());
    return std::isfinite(value) ? value : 0.0f;
}

// The number form: a blank or minus, digits with an optional fraction, a blank.
bool isNumberForm(std::string_view field)
{
    if (field.size() < 3 || (field.front() != ' ' && field.front() != '-') || field.back() != ' ')
        return false;
    const std::string_view digits = field.substr(1, field.size() - 2);
    return digits.find_first_not_of("0123456789.") == std::string_view::npos && digits.front() != '.'
           && digits.back() != '.' && std::count(digits.begin(), digits.end(), '.') <= 1;
}

void checkLine(const std::string &bytes)
{
    KV_REQUIRE(bytes.size() > 2 && bytes.ends_with("\r\n"));
    const std::string_view line = std::string_view(bytes).substr(0, bytes.size() - 2);
    const size_t split = line.find(' ', 1);
    KV_REQUIRE(split != std::string_view::npos);
    KV_REQUIRE(isNumberForm(line.substr(0, split + 1)));
    KV_REQUIRE(isNumberForm(line.substr(split + 1)));
}

std::optional<float> typedNumber(const std::string &text)
{
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace
}  // namespace kivora

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace kivora;
    FuzzedDataProvider input(data, size);
    const auto &folder = fuzz::ScratchFolder::fresh();
    const NotePositionFile file(folder);

    fuzz::writeBytes(file.path(), input.ConsumeRandomLengthString(64));
    const NotePosition found = file.read();
    KV_REQUIRE(std::isfinite(found.top) && std::isfinite(found.left));
    KV_REQUIRE(file.write(found).ok);
    checkLine(fuzz::readBytes(file.path()));
    KV_REQUIRE(file.read() == found);

    const NotePosition chosen{consumeFinite(input), consumeFinite(input)};
    KV_REQUIRE(file.write(chosen).ok);
    checkLine(fuzz::readBytes(file.path()));
    KV_REQUIRE(file.read() == chosen);

    // A typed top the file could not give back is refused and costs neither value.
    const std::string typedTop = input.ConsumeRandomLengthString(16);
    const auto top = typedNumber(typedTop);
    KV_REQUIRE(file.writeTypedTop(typedTop, chosen.left).ok == top.has_value());
    const NotePosition typed = file.read();
    KV_REQUIRE(std::isfinite(typed.top) && std::isfinite(typed.left));
    KV_REQUIRE(typed == (top ? NotePosition{*top, chosen.left} : chosen));
    return 0;
}
