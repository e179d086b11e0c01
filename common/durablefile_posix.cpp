#include "durablefile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kivora {
namespace {

WriteResult failed(WriteStep step, const std::filesystem::path &path, int error)
{
    return WriteResult::failure(step, path, writeProblemFromErrno(error), std::strerror(error));
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

void syncFolder(const std::filesystem::path &folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A note kept as a symbolic link is replaced where the link points, so the link stays.
std::filesystem::path followLinks(std::filesystem::path path)
{
    std::error_code error;
    for (int hops = 0; hops < 40 && std::filesystem::is_symlink(path, error); ++hops) {
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error)
            break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

mode_t defaultMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A new file gets the mode any new file of the user gets; a replaced one keeps its own
// mode, and its owner where this process may give it away.
void takeOverAttributes(int fd, const struct stat *old)
{
    if (old) {
        [[maybe_unused]] const int ignored = ::fchown(fd, old->st_uid, old->st_gid);
        ::fchmod(fd, old->st_mode & 07777);
    } else {
        ::fchmod(fd, defaultMode());
    }
}

// Where no temporary file can be made beside it, an existing file that we may write is
// rewritten in place: the new bytes first, then the file cut to their length.
WriteResult writeInPlace(const std::filesystem::path &target, std::string_view bytes)
{
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return failed(WriteStep::Open, target, errno);
    const bool written = writeAll(fd, bytes) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0
                         && ::fsync(fd) == 0;
    const int error = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed)
        return failed(WriteStep::Write, target, written ? errno : error);
    return WriteResult::success();
}

}  // namespace

WriteResult replaceFileContents(const std::filesystem::path &requested, std::string_view bytes)
{
    const std::filesystem::path target = followLinks(requested);
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        return failed(WriteStep::NotAFile, target, S_ISDIR(old.st_mode) ? EISDIR : EINVAL);

    std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        const int error = errno;
        if (exists && (error == EACCES || error == EPERM))
            return writeInPlace(target, bytes);
        return failed(WriteStep::CreateTemporary, target, error);
    }

    takeOverAttributes(fd, exists ? &old : nullptr);
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        const int error = written ? errno : writeError;
        ::unlink(temporary.c_str());
        return failed(WriteStep::Write, target, error);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return failed(WriteStep::Replace, target, error);
    }
    syncFolder(folder);
    return WriteResult::success();
}

}  // namespace kivora
