#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace kivora {

// No sticky note is megabytes long. A note file beyond this size is damaged or no note
// at all: it is neither decoded nor shown, and no save writes over it.
constexpr size_t kNoteFileSizeLimit = 256 * 1024;
constexpr const char *kNoteFileSizeLimitText = "256 KB";

// The notice both programs show for such a file, naming it and the limit.
std::string tooLargeNoteNotice(const std::filesystem::path &path);

}  // namespace kivora
