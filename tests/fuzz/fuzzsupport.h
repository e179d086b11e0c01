#pragma once

#include "core/time/localdatetime.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <filesystem>
#include <string>
#include <string_view>

// Helpers the fuzz targets share: a checked property stops the run and libFuzzer keeps
// the input that broke it.
#define KV_REQUIRE(...) ::kivora::fuzz::require((__VA_ARGS__), #__VA_ARGS__, __FILE__, __LINE__)

namespace kivora::fuzz {

void require(bool holds, const char *property, const char *file, int line);

// Well-formed UTF-8 of Unicode scalar values: no overlong forms, no surrogates.
bool isValidUtf8(std::string_view text);
std::string utf8Of(char32_t codePoint);

// Text a user could type, as UTF-8, weighted towards the characters the note format and
// the GB18030 converter treat specially: quotes, commas, line ends, the quote escape,
// private-use characters, Chinese, characters beyond the basic plane.
std::string consumeText(FuzzedDataProvider &data, size_t maxCharacters);
// A moment of the years 1 to 9999 with a valid calendar date.
LocalDateTime consumeMoment(FuzzedDataProvider &data);

// One folder per fuzzing process, emptied for every input.
class ScratchFolder {
public:
    static const std::filesystem::path &fresh();
};

std::string readBytes(const std::filesystem::path &path);
void writeBytes(const std::filesystem::path &path, std::string_view bytes);
// Names of the entries of a folder, sorted.
std::string listing(const std::filesystem::path &folder);

}  // namespace kivora::fuzz
