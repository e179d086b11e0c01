#include "gb18030.h"

#include <cerrno>
#include <iconv.h>

namespace kivora {
namespace {

// Code page 936 stores the euro sign as the single byte 0x80, where GB18030 uses two
// bytes; we write and accept the code page form so older files stay byte-identical.
constexpr std::string_view kEuroUtf8 = "\xE2\x82\xAC";
constexpr char kEuroCp936 = '\x80';
constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

class Converter {
public:
    Converter(const char *to, const char *from) : m_handle(iconv_open(to, from)) {}
    ~Converter()
    {
        if (m_handle != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_handle);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    // Converts as much as it can; stops at the first byte it cannot take and returns
    // how many input bytes were consumed.
    size_t convert(std::string_view input, std::string &output)
    {
        if (m_handle == reinterpret_cast<iconv_t>(-1))
            return 0;
        char *in = const_cast<char *>(input.data());
        size_t inLeft = input.size();
        char buffer[4096];
        while (inLeft > 0) {
            char *out = buffer;
            size_t outLeft = sizeof buffer;
            const size_t result = iconv(m_handle, &in, &inLeft, &out, &outLeft);
            output.append(buffer, static_cast<size_t>(out - buffer));
            if (result == static_cast<size_t>(-1) && errno != E2BIG)
                break;
        }
        return input.size() - inLeft;
    }

private:
    iconv_t m_handle;
};

}  // namespace

std::string utf8ToGb18030(std::string_view utf8)
{
    Converter converter("GB18030", "UTF-8");
    std::string bytes;
    bytes.reserve(utf8.size());
    while (!utf8.empty()) {
        if (utf8.substr(0, kEuroUtf8.size()) == kEuroUtf8) {
            bytes += kEuroCp936;
            utf8.remove_prefix(kEuroUtf8.size());
            continue;
        }
        const size_t euro = utf8.find(kEuroUtf8);
        const std::string_view run = utf8.substr(0, euro);
        const size_t used = converter.convert(run, bytes);
        utf8.remove_prefix(used);
        if (used < run.size()) {  // malformed UTF-8: skip one byte
            bytes += '?';
            utf8.remove_prefix(1);
        }
    }
    return bytes;
}

std::string gb18030ToUtf8(std::string_view bytes)
{
    Converter converter("UTF-8", "GB18030");
    std::string utf8;
    utf8.reserve(bytes.size() * 3 / 2);
    while (!bytes.empty()) {
        bytes.remove_prefix(converter.convert(bytes, utf8));
        if (bytes.empty())
            break;
        // 0x80 is no GB18030 lead byte, only code page 936's euro sign; as a trail byte
        // it was taken by the converter along with its lead.
        utf8 += bytes.front() == kEuroCp936 ? kEuroUtf8 : kReplacementUtf8;
        bytes.remove_prefix(1);
    }
    return utf8;
}

}  // namespace kivora
