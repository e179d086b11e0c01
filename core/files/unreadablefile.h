#pragma once

#include "core/files/writeresult.h"

#include <filesystem>
#include <optional>

namespace kivora {

// What reading a file meets: nothing there, or a file that reads to its end, or one that
// is there but cannot be read (no read permission, a failing disk).
enum class FileReadState { Missing, Readable, Unreadable };

FileReadState readStateOf(const std::filesystem::path &path);

// A file that is there but cannot be read holds what no one could be shown: writing it
// whole would lose it. The refusal to write, or nothing where writing loses nothing.
std::optional<WriteResult> refusalToWriteOverUnread(const std::filesystem::path &path);

}  // namespace kivora
