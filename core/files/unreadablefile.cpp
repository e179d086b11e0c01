/*
 * Finds out whether a file can be read by reading it to its end, and turns a failure into a
 * refusal to write over it. Both public functions ask isThere first and readError second. A folder
 * or other non-regular file counts as missing, which here is no reason to refuse.
 */
#include "core/files/unreadablefile.h"

#include "core/files/filebytes.h"

#include <cerrno>
#include <cstring>

namespace kivora {
namespace {

// The error that stops reading the file to its end; 0 when it reads.
int readError(const std::filesystem::path &path)
{
    errno = 0;
    const FileHandle file = openFile(path, "rb");
    if (!file)
        return errno ? errno : EIO;
    char buffer[8192];
    // A short read ends the loop at the end of the file and on an error alike; ferror tells the
    // two apart.
    while (std::fread(buffer, 1, sizeof buffer, file.get()) == sizeof buffer) {
    }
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

FileReadState readStateOf(const std::filesystem::path &path)
{
    if (!isThere(path))
        return FileReadState::Missing;
    return readError(path) == 0 ? FileReadState::Readable : FileReadState::Unreadable;
}

std::optional<WriteResult> refusalToWriteOverUnread(const std::filesystem::path &path)
{
    if (!isThere(path))
        return std::nullopt;
    const int reason = readError(path);
    if (reason == 0)
        return std::nullopt;
    // These codes come from a refused read; writeProblemFromErrno would give AccessDenied, whose
    // text speaks of write permission.
    const WriteProblem problem =
        reason == EACCES || reason == EPERM ? WriteProblem::ReadDenied : writeProblemFromErrno(reason);
    return WriteResult::failure(WriteStep::ReadExisting, path, problem, std::strerror(reason));
}

}  // namespace kivora
