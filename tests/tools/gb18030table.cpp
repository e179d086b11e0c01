// Writes the GB18030 conversion whole, so that two builds of it can be compared byte for
// byte (the Windows build converts through the system's code page, this one through iconv):
//   gb18030table FILE
// One line per Unicode character with the bytes it is stored as ("-" when it cannot be),
// then one line per byte sequence of one to four bytes with the text it reads as, then
// each lead byte's two-byte sequences read as one run, all in hexadecimal.
#include "core/text/gb18030.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

namespace {

std::string hex(std::string_view bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned char byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

std::string utf8Of(char32_t c)
{
    std::string text;
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | c >> 6);
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | c >> 12);
        text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | c >> 18);
        text += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
    return text;
}

void writeEncodings(std::ofstream &out)
{
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const auto bytes = kivora::utf8ToGb18030(utf8Of(c));
        out << "E " << hex(utf8Of(c)) << ' ' << (bytes ? hex(*bytes) : "-") << '\n';
    }
}

void writeDecoding(std::ofstream &out, const std::string &bytes)
{
    out << "D " << hex(bytes) << ' ' << hex(kivora::gb18030ToUtf8(bytes)) << '\n';
}

void writeDecodings(std::ofstream &out)
{
    for (int first = 0; first < 0x100; ++first) {
        const std::string lead(1, static_cast<char>(first));
        writeDecoding(out, lead);
        if (first < 0x81 || first > 0xFE)
            continue;
        std::string row;
        for (int second = 0; second < 0x100; ++second) {
            const std::string pair = lead + static_cast<char>(second);
            writeDecoding(out, pair);
            row += pair;
        }
        writeDecoding(out, row);
        for (char second = '0'; second <= '9'; ++second)
            for (int third = 0x81; third <= 0xFE; ++third)
                for (char fourth = '0'; fourth <= '9'; ++fourth)
                    writeDecoding(out, lead + second + static_cast<char>(third) + fourth);
    }
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: gb18030table FILE\n");
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    writeEncodings(out);
    writeDecodings(out);
    out.close();
    return out ? 0 : 1;
}
