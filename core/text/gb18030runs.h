#pragma once

#include <string>
#include <string_view>

namespace kivora {

// The system's own GB18030 conversion, for runs of characters whose bytes its tables
// agree on (gb18030.cpp fixes the others itself). iconv on POSIX systems, code page
// 54936 on Windows.

// Appends the bytes of a run of well-formed UTF-8; false when a character cannot be
// stored (what was appended then is to be discarded).
bool appendGb18030OfUtf8Run(std::string_view utf8, std::string &bytes);

// Appends the UTF-8 of the longest prefix of `bytes` that is whole GB18030 characters
// the conversion knows, and returns that prefix's length.
size_t appendUtf8OfGb18030Prefix(std::string_view bytes, std::string &utf8);

// Length of the GB18030 character the bytes start with, judged by its shape only:
// 4 for a four-byte form, 2 after any other lead byte, else 1.
size_t gb18030CharacterLength(std::string_view bytes);

}  // namespace kivora
