#include "core/text/gb18030runs.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <optional>

namespace kivora {
namespace {

// Windows before 10 has no GB18030 code page at all, and Wine has none, so GB18030 is
// built here on what every Windows has: code page 936 (GBK) for the two-byte codes.
// GB18030 adds a few two-byte codes that code page 936 gives to private-use characters
// (those whose bytes gb18030.cpp fixes itself are left out); the four-byte codes of the
// Basic Multilingual Plane number, in order, every character that has no shorter code;
// the other planes' four-byte codes count on from 0x90308130.

constexpr UINT kGbkCodePage = 936;

struct TwoByteAddition {
    uint16_t code;
    char16_t character;
};

constexpr TwoByteAddition kTwoByteAdditions[] = {
    {0xA2E3, 0x20AC}, {0xA8BC, 0x1E3F}, {0xA8BF, 0x01F9}, {0xA989, 0x303E}, {0xA98A, 0x2FF0}, {0xA98B, 0x2FF1},
    {0xA98C, 0x2FF2}, {0xA98D, 0x2FF3}, {0xA98E, 0x2FF4}, {0xA98F, 0x2FF5}, {0xA990, 0x2FF6}, {0xA991, 0x2FF7},
    {0xA992, 0x2FF8}, {0xA993, 0x2FF9}, {0xA994, 0x2FFA}, {0xA995, 0x2FFB}, {0xFE50, 0x2E81}, {0xFE54, 0x2E84},
    {0xFE55, 0x3473}, {0xFE56, 0x3447}, {0xFE57, 0x2E88}, {0xFE58, 0x2E8B}, {0xFE5A, 0x359E}, {0xFE5B, 0x361A},
    {0xFE5C, 0x360E}, {0xFE5D, 0x2E8C}, {0xFE5E, 0x2E97}, {0xFE5F, 0x396E}, {0xFE60, 0x3918}, {0xFE62, 0x39CF},
    {0xFE63, 0x39DF}, {0xFE64, 0x3A73}, {0xFE65, 0x39D0}, {0xFE68, 0x3B4E}, {0xFE69, 0x3C6E}, {0xFE6A, 0x3CE0},
    {0xFE6B, 0x2EA7}, {0xFE6E, 0x2EAA}, {0xFE6F, 0x4056}, {0xFE70, 0x415F}, {0xFE71, 0x2EAE}, {0xFE72, 0x4337},
    {0xFE73, 0x2EB3}, {0xFE74, 0x2EB6}, {0xFE75, 0x2EB7}, {0xFE77, 0x43B1}, {0xFE78, 0x43AC}, {0xFE79, 0x2EBB},
    {0xFE7A, 0x43DD}, {0xFE7B, 0x44D6}, {0xFE7C, 0x4661}, {0xFE7D, 0x464C}, {0xFE80, 0x4723}, {0xFE81, 0x4729},
    {0xFE82, 0x477C}, {0xFE83, 0x478D}, {0xFE84, 0x2ECA}, {0xFE85, 0x4947}, {0xFE86, 0x497A}, {0xFE87, 0x497D},
    {0xFE88, 0x4982}, {0xFE89, 0x4983}, {0xFE8A, 0x4985}, {0xFE8B, 0x4986}, {0xFE8C, 0x499F}, {0xFE8D, 0x499B},
    {0xFE8E, 0x49B7}, {0xFE8F, 0x49B6}, {0xFE92, 0x4CA3}, {0xFE93, 0x4C9F}, {0xFE94, 0x4CA0}, {0xFE95, 0x4CA1},
    {0xFE96, 0x4C77}, {0xFE97, 0x4CA2}, {0xFE98, 0x4D13}, {0xFE99, 0x4D14}, {0xFE9A, 0x4D15}, {0xFE9B, 0x4D16},
    {0xFE9C, 0x4D17}, {0xFE9D, 0x4D18}, {0xFE9E, 0x4D19}, {0xFE9F, 0x4DAE},
};

// Since 2005 these two trade codes: U+1E3F took 0xA8BC (above) and the private-use
// character that had it took U+1E3F's place among the four-byte codes.
constexpr char16_t kMovedToTwoBytes = 0x1E3F;
constexpr char16_t kMovedToFourBytes = 0xE7C7;

constexpr uint32_t kFirstSupplementaryLinear = 189000;  // 0x90308130
constexpr uint32_t kBmpFourByteCount = 39420;           // 0x81308130 up to U+FFFF's 0x8431A439

std::optional<char16_t> gbkCharacter(uint16_t code)
{
    const char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    wchar_t character = 0;
    if (MultiByteToWideChar(kGbkCodePage, MB_ERR_INVALID_CHARS, bytes, 2, &character, 1) != 1)
        return std::nullopt;
    return static_cast<char16_t>(character);
}

bool isTwoByteCode(uint16_t code)
{
    const unsigned lead = code >> 8, trail = code & 0xFF;
    return lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
}

// The two-byte codes of GB18030 both ways, and the order of the characters left to the
// four-byte codes; made once, from code page 936 and the additions.
class CodeTables {
public:
    CodeTables()
    {
        for (uint32_t code = 0x8140; code <= 0xFEFE; ++code)
            if (isTwoByteCode(static_cast<uint16_t>(code)))
                if (const auto character = gbkCharacter(static_cast<uint16_t>(code)))
                    setTwoByte(static_cast<uint16_t>(code), *character);
        for (const TwoByteAddition &addition : kTwoByteAdditions) {
            if (const auto displaced = gbkCharacter(addition.code))
                m_codeOf[*displaced] = 0;
            setTwoByte(addition.code, addition.character);
        }
        // The four-byte numbering goes by the codes before the 2005 trade.
        std::bitset<0x10000> shorter;
        for (uint32_t c = 0; c < 0x10000; ++c)
            shorter[c] = c < 0x80 || (c >= 0xD800 && c <= 0xDFFF) || m_codeOf[c] != 0;
        shorter[kMovedToTwoBytes] = false;
        shorter[kMovedToFourBytes] = true;
        for (uint32_t c = 0; c < 0x10000; ++c)
            if (!shorter[c])
                m_fourByteOrder[m_fourByteCount++] = static_cast<char16_t>(c);
    }

    uint16_t twoByteCodeOf(char16_t character) const { return m_codeOf[character]; }
    std::optional<char16_t> characterOfTwoBytes(uint16_t code) const
    {
        const char16_t c = m_characterOf[code];
        return c != 0 ? std::optional<char16_t>(c) : std::nullopt;
    }

    std::optional<uint32_t> fourByteLinearOf(char16_t character) const
    {
        const char16_t ordered = character == kMovedToFourBytes ? kMovedToTwoBytes : character;
        const auto end = m_fourByteOrder.begin() + m_fourByteCount;
        const auto found = std::lower_bound(m_fourByteOrder.begin(), end, ordered);
        if (found == end || *found != ordered)
            return std::nullopt;
        return static_cast<uint32_t>(found - m_fourByteOrder.begin());
    }
    std::optional<char16_t> characterOfFourByteLinear(uint32_t linear) const
    {
        if (linear >= m_fourByteCount)
            return std::nullopt;
        const char16_t c = m_fourByteOrder[linear];
        return c == kMovedToTwoBytes ? kMovedToFourBytes : c;
    }
    bool complete() const { return m_fourByteCount == kBmpFourByteCount; }

private:
    void setTwoByte(uint16_t code, char16_t character)
    {
        m_characterOf[code] = character;
        m_codeOf[character] = code;
    }

    std::array<uint16_t, 0x10000> m_codeOf{};
    std::array<char16_t, 0x10000> m_characterOf{};
    std::array<char16_t, 0x10000> m_fourByteOrder{};
    uint32_t m_fourByteCount = 0;
};

const CodeTables &codeTables()
{
    static const CodeTables tables;
    return tables;
}

void appendFourBytes(uint32_t linear, std::string &bytes)
{
    bytes += static_cast<char>(0x81 + linear / 12600);
    bytes += static_cast<char>(0x30 + linear / 1260 % 10);
    bytes += static_cast<char>(0x81 + linear / 10 % 126);
    bytes += static_cast<char>(0x30 + linear % 10);
}

void appendUtf8(char32_t c, std::string &utf8)
{
    if (c < 0x80) {
        utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
        utf8 += static_cast<char>(0xC0 | c >> 6);
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        utf8 += static_cast<char>(0xE0 | c >> 12);
        utf8 += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        utf8 += static_cast<char>(0xF0 | c >> 18);
        utf8 += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        utf8 += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The code point of the well-formed UTF-8 character at the start of `utf8`, and its length.
char32_t decodeUtf8(std::string_view utf8, size_t &length)
{
    const auto byte = [&](size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(utf8[i])); };
    const char32_t lead = byte(0);
    length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i)
        c = c << 6 | (byte(i) & 0x3F);
    return c;
}

bool appendGb18030(char32_t c, std::string &bytes)
{
    if (c < 0x80) {
        bytes += static_cast<char>(c);
        return true;
    }
    if (c >= 0x10000) {
        appendFourBytes(kFirstSupplementaryLinear + (c - 0x10000), bytes);
        return true;
    }
    const CodeTables &tables = codeTables();
    if (const uint16_t code = tables.twoByteCodeOf(static_cast<char16_t>(c))) {
        bytes += static_cast<char>(code >> 8);
        bytes += static_cast<char>(code & 0xFF);
        return true;
    }
    const auto linear = tables.fourByteLinearOf(static_cast<char16_t>(c));
    if (!linear)
        return false;
    appendFourBytes(*linear, bytes);
    return true;
}

// The character of one GB18030 character's bytes (as cut by its shape), if it is one.
std::optional<char32_t> characterOf(std::string_view bytes)
{
    const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])); };
    if (bytes.size() == 1)
        return byte(0) < 0x80 ? std::optional<char32_t>(byte(0)) : std::nullopt;
    if (bytes.size() == 2) {
        const auto code = static_cast<uint16_t>(byte(0) << 8 | byte(1));
        if (!isTwoByteCode(code))
            return std::nullopt;
        return codeTables().characterOfTwoBytes(code);
    }
    const uint32_t linear = (byte(0) - 0x81) * 12600 + (byte(1) - 0x30) * 1260 + (byte(2) - 0x81) * 10 + (byte(3) - 0x30);
    if (linear >= kFirstSupplementaryLinear) {
        const uint32_t c = 0x10000 + (linear - kFirstSupplementaryLinear);
        return c <= 0x10FFFF ? std::optional<char32_t>(c) : std::nullopt;
    }
    return codeTables().characterOfFourByteLinear(linear);
}

}  // namespace

bool appendGb18030OfUtf8Run(std::string_view utf8, std::string &bytes)
{
    if (!utf8.empty() && !codeTables().complete())
        return false;  // code page 936 is missing: store nothing rather than wrong bytes
    for (size_t pos = 0; pos < utf8.size();) {
        size_t length = 0;
        const char32_t c = decodeUtf8(utf8.substr(pos), length);
        if (!appendGb18030(c, bytes))
            return false;
        pos += length;
    }
    return true;
}

size_t appendUtf8OfGb18030Prefix(std::string_view bytes, std::string &utf8)
{
    size_t pos = 0;
    while (pos < bytes.size()) {
        const size_t length = gb18030CharacterLength(bytes.substr(pos));
        const auto c = characterOf(bytes.substr(pos, length));
        if (!c)
            break;
        appendUtf8(*c, utf8);
        pos += length;
    }
    return pos;
}

}  // namespace kivora
