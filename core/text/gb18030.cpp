#include "core/text/gb18030.h"

#include "core/text/gb18030runs.h"

#include <array>

namespace kivora {
namespace {

// Characters whose bytes we fix ourselves rather than leave to the C library, whose
// tables differ here between versions (some refuse the private-use characters outright).
// The private-use characters keep code page 936's two-byte codes; the characters that
// newer tables moved onto those codes keep their four-byte forms. Both directions use
// this one table, so every character reads back as the one written.
struct FixedForm {
    std::string_view utf8;
    std::string_view bytes;
};

constexpr FixedForm kFixedForms[] = {
    // Code page 936 stores the euro sign as the single byte 0x80.
    {"\u20AC", "\x80"},
    {"\uE78D", "\xA6\xD9"}, {"\uE78E", "\xA6\xDA"}, {"\uE78F", "\xA6\xDB"}, {"\uE790", "\xA6\xDC"},
    {"\uE791", "\xA6\xDD"}, {"\uE792", "\xA6\xDE"}, {"\uE793", "\xA6\xDF"}, {"\uE794", "\xA6\xEC"},
    {"\uE795", "\xA6\xED"}, {"\uE796", "\xA6\xF3"},
    {"\uE816", "\xFE\x51"}, {"\uE817", "\xFE\x52"}, {"\uE818", "\xFE\x53"}, {"\uE81E", "\xFE\x59"},
    {"\uE826", "\xFE\x61"}, {"\uE82B", "\xFE\x66"}, {"\uE82C", "\xFE\x67"}, {"\uE831", "\xFE\x6C"},
    {"\uE832", "\xFE\x6D"}, {"\uE83B", "\xFE\x76"}, {"\uE843", "\xFE\x7E"}, {"\uE854", "\xFE\x90"},
    {"\uE855", "\xFE\x91"}, {"\uE864", "\xFE\xA0"},
    {"\uFE10", "\x84\x31\x82\x36"}, {"\uFE11", "\x84\x31\x82\x37"}, {"\uFE12", "\x84\x31\x82\x38"},
    {"\uFE13", "\x84\x31\x82\x39"}, {"\uFE14", "\x84\x31\x83\x30"}, {"\uFE15", "\x84\x31\x83\x31"},
    {"\uFE16", "\x84\x31\x83\x32"}, {"\uFE17", "\x84\x31\x83\x33"}, {"\uFE18", "\x84\x31\x83\x34"},
    {"\uFE19", "\x84\x31\x83\x35"},
    {"\u9FB4", "\x82\x35\x90\x37"}, {"\u9FB5", "\x82\x35\x90\x38"}, {"\u9FB6", "\x82\x35\x90\x39"},
    {"\u9FB7", "\x82\x35\x91\x30"}, {"\u9FB8", "\x82\x35\x91\x31"}, {"\u9FB9", "\x82\x35\x91\x32"},
    {"\u9FBA", "\x82\x35\x91\x33"}, {"\u9FBB", "\x82\x35\x91\x34"},
    {"\U00020087", "\x95\x32\x90\x31"}, {"\U00020089", "\x95\x32\x90\x33"},
    {"\U000200CC", "\x95\x32\x97\x30"}, {"\U000215D7", "\x95\x36\xB9\x37"},
    {"\U0002298F", "\x96\x30\xBA\x35"}, {"\U000241FE", "\x96\x35\xB6\x30"},
};

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

// Whether a fixed form's text starts with this byte, so that the search of the table is
// left out for nearly every character.
template <std::string_view FixedForm::*side>
bool mayStartFixedForm(char first)
{
    static constexpr auto firsts = [] {
        std::array<bool, 256> table{};
        for (const FixedForm &form : kFixedForms)
            table[static_cast<unsigned char>((form.*side)[0])] = true;
        return table;
    }();
    return firsts[static_cast<unsigned char>(first)];
}

const FixedForm *fixedFormOfUtf8(std::string_view character)
{
    if (!mayStartFixedForm<&FixedForm::utf8>(character[0]))
        return nullptr;
    for (const FixedForm &form : kFixedForms)
        if (form.utf8 == character)
            return &form;
    return nullptr;
}

const FixedForm *fixedFormOfBytes(std::string_view character)
{
    if (!mayStartFixedForm<&FixedForm::bytes>(character[0]))
        return nullptr;
    for (const FixedForm &form : kFixedForms)
        if (form.bytes == character)
            return &form;
    return nullptr;
}

bool inRange(unsigned char c, unsigned char low, unsigned char high) { return c >= low && c <= high; }

// Length of the well-formed UTF-8 character at the start of `text`, or 0.
size_t utf8CharacterLength(std::string_view text)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    unsigned char secondLow = 0x80, secondHigh = 0xBF;
    if (inRange(lead, 0xC2, 0xDF)) {
        length = 2;
    } else if (inRange(lead, 0xE0, 0xEF)) {
        length = 3;
        secondLow = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        secondHigh = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (inRange(lead, 0xF0, 0xF4)) {
        length = 4;
        secondLow = lead == 0xF0 ? 0x90 : 0x80;
        secondHigh = lead == 0xF4 ? 0x8F : 0xBF;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (text.size() < length || !inRange(byte(1), secondLow, secondHigh))
        return 0;
    for (size_t i = 2; i < length; ++i)
        if (!inRange(byte(i), 0x80, 0xBF))
            return 0;
    return length;
}

// Whether the bytes cannot start a character whatever the converter's tables hold: 0xFF,
// or a lead byte without the trail bytes its shape needs. These are replaced here, with
// no call to the converter for each of them.
bool startsMalformed(std::string_view bytes)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (byte(0) == 0xFF)
        return true;
    if (!inRange(byte(0), 0x81, 0xFE))
        return false;
    if (bytes.size() < 2)
        return true;
    if (inRange(byte(1), 0x40, 0x7E) || inRange(byte(1), 0x80, 0xFE))
        return false;
    return gb18030CharacterLength(bytes) != 4;
}

}  // namespace

size_t gb18030CharacterLength(std::string_view bytes)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (!inRange(byte(0), 0x81, 0xFE) || bytes.size() < 2)
        return 1;
    if (bytes.size() >= 4 && inRange(byte(1), 0x30, 0x39) && inRange(byte(2), 0x81, 0xFE)
        && inRange(byte(3), 0x30, 0x39))
        return 4;
    return 2;
}

std::optional<std::string> utf8ToGb18030(std::string_view utf8)
{
    std::string bytes;
    bytes.reserve(utf8.size());
    // Runs of ordinary characters go to the converter whole; fixed forms go in between.
    size_t runStart = 0;
    const auto flushRun = [&](size_t runEnd) {
        const std::string_view run = utf8.substr(runStart, runEnd - runStart);
        return appendGb18030OfUtf8Run(run, bytes);
    };
    for (size_t pos = 0; pos < utf8.size();) {
        const size_t length = utf8CharacterLength(utf8.substr(pos));
        if (length == 0)
            return std::nullopt;
        if (const FixedForm *form = fixedFormOfUtf8(utf8.substr(pos, length))) {
            if (!flushRun(pos))
                return std::nullopt;
            bytes += form->bytes;
            runStart = pos + length;
        }
        pos += length;
    }
    if (!flushRun(utf8.size()))
        return std::nullopt;
    return bytes;
}

std::string gb18030ToUtf8(std::string_view bytes)
{
    std::string utf8;
    // Room for the most any byte can become (a lone bad byte's three bytes of U+FFFD), so
    // a damaged file costs no copying as the text grows.
    utf8.reserve(bytes.size() * 3);
    const auto convertRun = [&](std::string_view run) {
        while (!run.empty()) {
            if (!startsMalformed(run))
                run.remove_prefix(appendUtf8OfGb18030Prefix(run, utf8));
            if (!run.empty()) {
                utf8 += kReplacementUtf8;
                run.remove_prefix(1);
            }
        }
    };
    size_t runStart = 0;
    for (size_t pos = 0; pos < bytes.size();) {
        const size_t length = gb18030CharacterLength(bytes.substr(pos));
        if (const FixedForm *form = fixedFormOfBytes(bytes.substr(pos, length))) {
            convertRun(bytes.substr(runStart, pos - runStart));
            utf8 += form->utf8;
            runStart = pos + length;
        }
        pos += length;
    }
    convertRun(bytes.substr(runStart));
    return utf8;
}

}  // namespace kivora
