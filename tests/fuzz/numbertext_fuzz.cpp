// The number texts of the files: a font size or position written in its shortest
// decimal form reads back as the same float by every reader that takes it, never with
// an exponent; whole font points round a half to even, and a size no font can take gives 0;
// the leading number of an entry field is the value of its leading digits.
#include "core/formats/fontsize.h"
#include "core/formats/notefileformat.h"
#include "core/reminders/reminderentry.h"
#include "core/text/decimaltext.h"
#include "tests/fuzz/fuzzsupport.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

namespace kivora {
namespace {

void checkDecimal(float value)
{
    const std::string text = shortestDecimalText(value);
    KV_REQUIRE(!text.empty() && text.find_first_not_of("-0123456789.") == std::string::npos);
    float back = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), back);
    KV_REQUIRE(error == std::errc() && end == text.data() + text.size());
    KV_REQUIRE(back == value);
    // the note reader's way: the size field of a note
    NoteRecord note;
    note.fontSize = value;
    KV_REQUIRE(parseNoteRecord(formatNoteRecord(note)).record.fontSize == value);
}

void checkWholePoints(double points)
{
    const std::int16_t whole = wholeFontPoints(points);
    if (!isUsableFontSize(points)) {
        KV_REQUIRE(whole == 0);
        return;
    }
    KV_REQUIRE(std::fabs(whole - points) <= 0.5);
    if (std::fabs(whole - points) == 0.5)
        KV_REQUIRE(whole % 2 == 0);
}

void checkLeadingNumber(const std::string &text)
{
    const size_t start = text.find_first_not_of(' ');
    std::string_view rest = start == std::string::npos ? std::string_view() : std::string_view(text).substr(start);
    const bool negative = rest.starts_with('-');
    if (negative)
        rest.remove_prefix(1);
    const std::string_view digits = rest.substr(0, rest.find_first_not_of("0123456789"));
    const std::string_view significant = digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
    if (significant.size() > 8)
        return;  // beyond any field's width
    int value = 0;
    std::from_chars(significant.data(), significant.data() + significant.size(), value);
    KV_REQUIRE(reminderentry::leadingNumber(text) == (negative ? -value : value));
}

}  // namespace
}  // namespace kivora

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace kivora;
    FuzzedDataProvider input(data, size);
    const float value = std::bit_cast<float>(input.ConsumeIntegral<std::uint32_t>());
    if (std::isfinite(value))
        checkDecimal(value);
    checkWholePoints(std::bit_cast<double>(input.ConsumeIntegral<std::uint64_t>()));
    checkWholePoints(input.ConsumeFloatingPointInRange<double>(-40000, 40000));
    checkLeadingNumber(input.ConsumeRandomLengthString(12));
    return 0;
}
