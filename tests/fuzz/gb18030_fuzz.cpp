// GB18030 both ways. Any bytes decode to well-formed UTF-8, and bytes that decode
// without a replacement character are encoded back to themselves (code page 936's euro
// byte stands for both euro forms). Any text of Unicode characters is encoded without
// loss: it can always be stored, and decoding gives it back.
#include "core/text/gb18030.h"
#include "tests/fuzz/fuzzsupport.h"

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
constexpr std::string_view kEuro = "\xE2\x82\xAC";

void checkDecoding(std::string_view bytes)
{
    using namespace kivora;
    const std::string text = gb18030ToUtf8(bytes);
    KV_REQUIRE(fuzz::isValidUtf8(text));
    if (text.find(kReplacement) != std::string::npos)
        return;
    const auto encoded = utf8ToGb18030(text);
    KV_REQUIRE(encoded.has_value());
    KV_REQUIRE(gb18030ToUtf8(*encoded) == text);
    if (text.find(kEuro) == std::string::npos)
        KV_REQUIRE(*encoded == bytes);
}

void checkEncoding(const std::string &text)
{
    using namespace kivora;
    const auto bytes = utf8ToGb18030(text);
    KV_REQUIRE(bytes.has_value());
    KV_REQUIRE(gb18030ToUtf8(*bytes) == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view raw(reinterpret_cast<const char *>(data), size);
    checkDecoding(raw);
    if (kivora::fuzz::isValidUtf8(raw)) {
        checkEncoding(std::string(raw));
    } else {
        FuzzedDataProvider input(data, size);
        checkEncoding(kivora::fuzz::consumeText(input, 64));
    }
    return 0;
}
