#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kivora {

constexpr size_t kNoLimit = static_cast<size_t>(-1);

// The whole file, or nothing when it is missing, not a regular file or unreadable.
// A save in place holds the file meanwhile (a lock on POSIX systems, an unshared handle
// on Windows) and the read waits for it, briefly. Of a file longer than `limit` bytes
// only a little more than `limit` is read, enough to tell that it is too long.
std::optional<std::string> readFileBytes(const std::filesystem::path &path, size_t limit = kNoLimit);

// Like readFileBytes, but reads again, a few times and briefly, while `isWhole` finds
// the bytes cut off or mixed, as a save in place by a process that takes no lock can
// leave them for a moment. The last read is kept whatever it holds. A file longer than
// `limit` is not read again.
std::optional<std::string> readSettledFileBytes(const std::filesystem::path &path,
                                                const std::function<bool(std::string_view)> &isWhole,
                                                size_t limit = kNoLimit);

// A C stream on the file, opened with fopen's MODE ("rb", "r+b", "ab"), closed with the
// handle; empty (and errno set) when it cannot be opened. A file it makes is the user's
// alone (0600 on POSIX systems), and a mode that writes does not follow a symbolic link. The record files use it rather
// than iostreams, which would set up the whole C++ locale at every start.
struct CloseFile {
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, CloseFile>;
FileHandle openFile(const std::filesystem::path &path, const char *mode);

}  // namespace kivora
