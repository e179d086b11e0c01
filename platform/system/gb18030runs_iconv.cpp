#include "core/text/gb18030runs.h"

#include <cerrno>
#include <iconv.h>

namespace kivora {
namespace {

// One converter per direction and thread, opened at its first use and kept: opening one
// costs far more than converting a short run, and a damaged file asks for a run after
// every byte that is not a character.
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
        iconv(m_handle, nullptr, nullptr, nullptr, nullptr);  // a stop last time leaves no state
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

bool appendGb18030OfUtf8Run(std::string_view utf8, std::string &bytes)
{
    if (utf8.empty())
        return true;
    thread_local Converter converter("GB18030", "UTF-8");
    return converter.convert(utf8, bytes) == utf8.size();
}

size_t appendUtf8OfGb18030Prefix(std::string_view bytes, std::string &utf8)
{
    if (bytes.empty())
        return 0;
    thread_local Converter converter("UTF-8", "GB18030");
    return converter.convert(bytes, utf8);
}

}  // namespace kivora
