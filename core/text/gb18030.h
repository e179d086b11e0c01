#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kivora {

// Files on disk are GB18030: the same bytes as code page 936 for every character that
// code page has, and lossless for every other character. Text in memory is UTF-8.
// Nothing when the text holds a byte sequence that is not UTF-8 or a character that
// cannot be stored: a file is never written with a stand-in for a character.
std::optional<std::string> utf8ToGb18030(std::string_view utf8);
// Byte sequences that are not GB18030 become U+FFFD; reading never fails.
std::string gb18030ToUtf8(std::string_view bytes);

}  // namespace kivora
