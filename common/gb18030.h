#pragma once

#include <string>
#include <string_view>

namespace kivora {

// Files on disk are GB18030: the same bytes as code page 936 for every character that
// code page has, and lossless for every other character. Text in memory is UTF-8.
std::string utf8ToGb18030(std::string_view utf8);
// Byte sequences that are not GB18030 become U+FFFD; reading never fails.
std::string gb18030ToUtf8(std::string_view bytes);

}  // namespace kivora
