// Decoding a note file's bytes: what a damaged file decodes to, how fast, and that its
// layout can be judged before decoding.
#include "core/formats/notefileformat.h"
#include "core/text/gb18030.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iconv.h>
#include <random>
#include <time.h>
#include <vector>

namespace kivora {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The plain rule, with a fresh converter for every step: the converter's longest prefix,
// then U+FFFD for the byte it stopped at, and on from the byte after it.
std::string decodedByThePlainRule(std::string_view bytes)
{
    std::string utf8;
    while (!bytes.empty()) {
        const iconv_t converter = iconv_open("UTF-8", "GB18030");
        char *in = const_cast<char *>(bytes.data());
        size_t inLeft = bytes.size();
        std::string out(bytes.size() * 4, '\0');
        char *outAt = out.data();
        size_t outLeft = out.size();
        iconv(converter, &in, &inLeft, &outAt, &outLeft);
        iconv_close(converter);
        utf8.append(out.data(), static_cast<size_t>(outAt - out.data()));
        bytes.remove_prefix(bytes.size() - inLeft);
        if (!bytes.empty()) {
            utf8 += kReplacement;
            bytes.remove_prefix(1);
        }
    }
    return utf8;
}

// Bytes that make every shape of GB18030 character, whole, cut and broken, and the
// layout's delimiters; none of them starts a character whose bytes gb18030.cpp fixes.
const std::vector<std::string> kPieces = {"\xFF", "\x81", "\xB1", "\xE3", "\xFE", "0", "5", "9",
                                          " ", "\"", ",", "\r", "\n", "\x7F", "@", "x", "\xB1\xE3"};

std::string randomBytes(std::mt19937 &random, size_t pieces)
{
    std::uniform_int_distribution<size_t> pick(0, kPieces.size() - 1);
    std::string bytes;
    for (size_t i = 0; i < pieces; ++i)
        bytes += kPieces[pick(random)];
    return bytes;
}

TEST(Gb18030Decoding, ReplacesEachBadByteAsThePlainRuleDoes)
{
    std::mt19937 random(20261216);
    for (int round = 0; round < 20000; ++round) {
        const std::string bytes = randomBytes(random, round % 14);
        ASSERT_EQ(gb18030ToUtf8(bytes), decodedByThePlainRule(bytes)) << ::testing::PrintToString(bytes);
    }
}

TEST(NoteFileFormat, WholenessOfTheBytesIsThatOfTheirDecodedText)
{
    std::mt19937 random(1216);
    std::uniform_int_distribution<int> coin(0, 3);
    int whole = 0;
    for (int round = 0; round < 20000; ++round) {
        // Seven fields of random bytes, most of them quoted, mostly ended by CR LF.
        std::string bytes;
        for (int field = 0; field < 7; ++field) {
            const std::string value = randomBytes(random, static_cast<size_t>(coin(random)));
            bytes += (coin(random) ? '"' + value + '"' : value) + (field < 6 ? "," : "");
        }
        if (coin(random))
            bytes += "\r\n";
        bytes += randomBytes(random, static_cast<size_t>(coin(random) / 3));
        const bool textIsWhole = parseNoteRecord(gb18030ToUtf8(bytes)).whole;
        ASSERT_EQ(isWholeNoteRecord(bytes), textIsWhole) << ::testing::PrintToString(bytes);
        whole += textIsWhole;
    }
    EXPECT_GT(whole, 1000);  // both answers were tried often
    EXPECT_LT(whole, 19000);
}

// The processor time of this thread alone: other work on a loaded machine takes turns
// with it, which would lengthen wall time but not this.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The shortest of a few runs of each, taken in turns: a loaded machine only ever makes
// a run longer (colder caches), and the turns give both the same share of the load.
std::vector<double> shortestSecondsToDecode(const std::vector<std::string> &inputs)
{
    std::vector<double> shortest(inputs.size(), 1e9);
    for (int run = 0; run < 5; ++run) {
        for (size_t i = 0; i < inputs.size(); ++i) {
            const double start = threadSeconds();
            const std::string utf8 = gb18030ToUtf8(inputs[i]);
            const double took = threadSeconds() - start;
            EXPECT_FALSE(utf8.empty());
            shortest[i] = std::min(shortest[i], took);
        }
    }
    return shortest;
}

std::string textOfSize(size_t size)
{
    std::string bytes;
    while (bytes.size() < size)
        bytes += "\xC3\xF7\xCC\xEC\xC9\xCF\xCE\xE7\xCA\xAE\xB5\xE3\xBF\xAA\xBB\xE1, remember the report.\r\n";
    bytes.resize(size);
    return bytes;
}

std::string badBytesOfSize(size_t size, std::string_view pattern)
{
    std::string bytes;
    while (bytes.size() < size)
        bytes += pattern;
    bytes.resize(size);
    return bytes;
}

// Bytes that are no text: 0xFF throughout, and lead bytes with trail bytes that do not
// fit among text.
const std::string_view kBadPatterns[] = {"\xFF", "\xB1\xE3\x81 note \xFF\x81\x30x"};

TEST(Gb18030Decoding, BadBytesDecodeAboutAsFastAsText)
{
    constexpr size_t kSize = 1 << 20;
    for (const std::string_view pattern : kBadPatterns) {
        const auto seconds = shortestSecondsToDecode({textOfSize(kSize), badBytesOfSize(kSize, pattern)});
        EXPECT_LT(seconds[1], 3 * seconds[0]) << ::testing::PrintToString(std::string(pattern))
                                              << ": " << seconds[1] << " s against " << seconds[0] << " s of text";
    }
}

TEST(Gb18030Decoding, TimeGrowsInProportionToTheInput)
{
    for (const std::string_view pattern : kBadPatterns) {
        // Sizes whose text outgrows the processor's caches in both, so that only the work
        // per byte counts.
        const auto seconds = shortestSecondsToDecode({badBytesOfSize(2 << 20, pattern), badBytesOfSize(8 << 20, pattern)});
        // Four times the bytes: four times the time, with room for the machine's noise.
        EXPECT_LT(seconds[1], 8 * seconds[0]) << ::testing::PrintToString(std::string(pattern))
                                              << ": 8 MiB took " << seconds[1] << " s, 2 MiB " << seconds[0] << " s";
    }
}

}  // namespace
}  // namespace kivora
