#pragma once

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <string>

namespace kivora {

// No sticky note is megabytes long. A note file beyond this size is damaged or no note
// at all: it is neither decoded nor shown, and no save writes over it.
constexpr size_t kNoteFileSizeLimit = 256 * 1024;
constexpr const char *kNoteFileSizeLimitText = "256 KB";

// The files beside the notes hold a few dozen bytes each; the limits leave them ample
// room. One beyond its limit is damaged or something else under its name: it is read no
// further than the limit, taken as the defaults, and never written over.
constexpr size_t kSettingsFileSizeLimit = 4 * 1024;   // config.dat
constexpr size_t kPositionFileSizeLimit = 4 * 1024;   // pset.dat
constexpr size_t kLastWatchFileSizeLimit = 4 * 1024;  // lastwatch.dat
constexpr size_t kScheduleFileSizeLimit = 64 * 1024;  // remin.ini

// The notice both programs show for such a file, naming it and the limit.
std::string tooLargeNoteNotice(const std::filesystem::path &path);
std::string tooLargeFileNotice(const std::filesystem::path &path, size_t limit);

// The notice for those of `files` beyond their limits, one paragraph each, asking only
// their sizes; empty when none is.
struct SizeLimitedFile {
    std::filesystem::path path;
    size_t limit;
};
std::string tooLargeFilesNotice(std::initializer_list<SizeLimitedFile> files);

// A limit as the notices write it ("4 KB").
std::string sizeLimitText(size_t limit);

}  // namespace kivora
