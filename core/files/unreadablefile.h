#pragma once

#include "core/files/filebytes.h"
#include "core/files/writeresult.h"

#include <filesystem>
#include <optional>

namespace kivora {

// What reading a file meets: nothing there, or a file that reads to its end, or one that
// is there but cannot be read (no read permission, a failing disk).
enum class FileReadState { Missing, Readable, Unreadable };

// Reads no more than `limit` bytes (and one over) to tell.
FileReadState readStateOf(const std::filesystem::path &path, size_t limit = kNoLimit);

// Whether the file is there and longer than `limit` bytes (its size asked, nothing read).
bool fileLargerThan(const std::filesystem::path &path, size_t limit);

// A file that is there but cannot be read holds what no one could be shown: writing it
// whole would lose it. The refusal to write, or nothing where writing loses nothing.
std::optional<WriteResult> refusalToWriteOverUnread(const std::filesystem::path &path, size_t limit = kNoLimit);

// The same, and a file beyond `limit` is refused as damaged (`problem` says how).
std::optional<WriteResult> refusalToWriteOverUnshown(const std::filesystem::path &path, size_t limit,
                                                     WriteProblem problem = WriteProblem::Oversized);

}  // namespace kivora
