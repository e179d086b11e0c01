/*
 * Tells whether a file that is there can be read, by reading it, and turns a failed read into a
 * refusal to write over it. A path that is no regular file passes as missing and brings no
 * refusal. The errno value found by readError decides, and ends as the problem and system text of
 * the WriteResult.
 */
#include "core/files/unreadablefile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kivora {
namespace {

// The error that stops reading the file's first `limit` bytes; 0 when they read. A file
// may open and still fail at its first read (a failing disk, a device behind the name).
int readError(const std::filesystem::path &path, size_t limit)
{
    // Cleared because fread need not set errno when it fails; an older error would pass for the
    // reason.
    errno = 0;
    const FileHandle file = openFile(path, "rb");
    if (!file)
        return errno ? errno : EIO;
    char buffer[8192];
    // kNoLimit is the largest size_t: adding 1 would wrap to 0 and read nothing.
    size_t left = limit == kNoLimit ? kNoLimit : limit + 1;
    while (left > 0) {
        const size_t wanted = std::min(left, sizeof buffer);
        const size_t got = std::fread(buffer, 1, wanted, file.get());
        left -= got;
        if (got < wanted)
            break;
    }
    // A short read at the file's end sets no error flag, so an empty file gives 0.
    if (!std::ferror(file.get()))
        return 0;
    return errno ? errno : EIO;
}

bool isThere(const std::filesystem::path &path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

FileReadState readStateOf(const std::filesystem::path &path, size_t limit)
{
    if (!isThere(path))
        return FileReadState::Missing;
    return readError(path, limit) == 0 ? FileReadState::Readable : FileReadState::Unreadable;
}

bool fileLargerThan(const std::filesystem::path &path, size_t limit)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return !error && size > limit;
}

std::optional<WriteResult> refusalToWriteOverUnread(const std::filesystem::path &path, size_t limit)
{
    if (!isThere(path))
        return std::nullopt;
    const int reason = readError(path, limit);
    if (reason == 0)
        return std::nullopt;
    WriteProblem problem = writeProblemAt(path, reason);
    // The error came from reading, while AccessDenied is worded as a missing write permission.
    if (problem == WriteProblem::AccessDenied)
        problem = WriteProblem::ReadDenied;
    return WriteResult::failure(WriteStep::ReadExisting, path, problem, std::strerror(reason));
}

std::optional<WriteResult> refusalToWriteOverUnshown(const std::filesystem::path &path, size_t limit,
                                                     WriteProblem problem)
{
    // Asked first, so an oversized file is refused unread.
    if (fileLargerThan(path, limit))
        return WriteResult::failure(WriteStep::ReadExisting, path, problem, {});
    return refusalToWriteOverUnread(path, limit);
}

}  // namespace kivora
