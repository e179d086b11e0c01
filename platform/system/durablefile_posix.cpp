#include "core/files/durablefile.h"

#include "core/files/filelock.h"
#include "core/files/inplacesavestep.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kivora {
namespace {

// mkstemp replaces these six characters with letters and digits.
constexpr std::string_view kUniqueSuffix = "XXXXXX";
// A temporary that nobody may lock (another user's) counts as left behind only once it
// is this old; a live save keeps its temporary for moments, never for an hour.
constexpr std::time_t kOldestLiveTemporarySeconds = 3600;

WriteResult failed(WriteStep step, const std::filesystem::path &path, int error)
{
    return WriteResult::failure(step, path, writeProblemFromErrno(error), std::strerror(error));
}

bool writeAllAt(int fd, std::string_view bytes, off_t offset = 0)
{
    while (!bytes.empty()) {
        const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
        offset += written;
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

std::string temporaryPrefix(const std::filesystem::path &target)
{
    return "." + target.filename().string() + ".";
}

bool isTemporaryOf(const std::string &name, const std::string &prefix)
{
    if (name.size() != prefix.size() + kUniqueSuffix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

bool sameFile(const struct stat &a, const struct stat &b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether `fd` is still the file called `path`.
bool stillNamed(int fd, const std::string &path)
{
    struct stat opened {}, named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && sameFile(opened, named);
}

// A save holds its temporary locked from the moment it exists until it has taken the
// target's name or is removed, so a temporary nobody holds is one a killed save left.
void removeIfLeftBehind(const std::string &path)
{
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode))
        return;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == EACCES && std::time(nullptr) - named.st_mtime > kOldestLiveTemporarySeconds)
            ::unlink(path.c_str());
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && stillNamed(fd, path))
        ::unlink(path.c_str());
    ::close(fd);
}

void removeLeftBehindTemporaries(const std::filesystem::path &folder, const std::filesystem::path &target)
{
    const std::string prefix = temporaryPrefix(target);
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (isTemporaryOf(name, prefix))
            removeIfLeftBehind(it->path().string());
    }
}

// Makes a new temporary beside the target and locks it. A cleaner in another process may
// take it for left behind in the moment before the lock; then it is gone and we make
// another.
int createLockedTemporary(const std::filesystem::path &folder, const std::filesystem::path &target,
                          std::string &temporary)
{
    for (int attempt = 0; attempt < 10; ++attempt) {
        temporary = (folder / (temporaryPrefix(target) + std::string(kUniqueSuffix))).string();
        const int fd = ::mkstemp(temporary.data());
        if (fd < 0)
            return -1;
        const bool locked = lockFile(fd, FileLock::Exclusive);
        const bool named = stillNamed(fd, temporary);
        if (locked && named)
            return fd;
        if (named)  // not locked in time: ours, but nobody could tell it from a leftover
            ::unlink(temporary.c_str());
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

// Whether this process may make the file `length` bytes long (a file size limit fails
// the write past it, whatever room the disk has).
bool withinFileSizeLimit(off_t length)
{
    rlimit limit {};
    return ::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY
           || static_cast<rlim_t>(length) <= limit.rlim_cur;
}

// Makes the disk keep room for `length` bytes of the file without changing what it
// holds; `reserved` tells whether it did. A full disk is an error; a file system that
// cannot reserve (or a length past the size limit) leaves it to the tail written first.
int reserveRoom(int fd, off_t length, bool &reserved)
{
    reserved = length == 0;
#ifdef __linux__
    if (reserved || !withinFileSizeLimit(length))
        return 0;
    int result = 0;
    while ((result = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length)) != 0 && errno == EINTR) {
    }
    reserved = result == 0;
    if (result != 0 && errno != EOPNOTSUPP && errno != ENOSYS)
        return errno;
#else
    (void)fd;
#endif
    return 0;
}

// Without reserved room, the new bytes beyond the old length go first, onto the disk,
// while the old content is still whole before them: a disk that takes no more fails
// here, and the file is cut back to its old length, as it was.
int writeTail(int fd, std::string_view bytes, off_t oldLength)
{
    if (static_cast<off_t>(bytes.size()) <= oldLength)
        return 0;
    if (writeAllAt(fd, bytes.substr(static_cast<size_t>(oldLength)), oldLength) && ::fsync(fd) == 0)
        return 0;
    const int error = errno;
    [[maybe_unused]] const int ignored = ::ftruncate(fd, oldLength);
    return error;
}

// With the room reserved the whole content goes in one write, so the moment in which a
// reader without the lock could find it mixed is as short as it can be.
int writeWholeInPlace(int fd, std::string_view bytes)
{
    struct stat old {};
    if (::fstat(fd, &old) != 0)
        return errno;
    reachInPlaceSaveStep(InPlaceSaveStep::Locked);
    bool reserved = false;
    if (const int error = reserveRoom(fd, static_cast<off_t>(bytes.size()), reserved))
        return error;
    reachInPlaceSaveStep(InPlaceSaveStep::Reserved);
    if (!reserved)
        if (const int error = writeTail(fd, bytes, old.st_size))
            return error;
    reachInPlaceSaveStep(InPlaceSaveStep::TailWritten);
    const size_t head = reserved ? bytes.size() : std::min<size_t>(bytes.size(), static_cast<size_t>(old.st_size));
    if (!writeAllAt(fd, bytes.substr(0, head), 0))
        return errno;
    reachInPlaceSaveStep(InPlaceSaveStep::HeadWritten);
    if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0)
        return errno;
    reachInPlaceSaveStep(InPlaceSaveStep::Cut);
    return ::fsync(fd) == 0 ? 0 : errno;
}

// Where no temporary file can be made beside it, an existing file that we may write is
// rewritten in place. Writers take turns under a lock that readers respect; no old byte
// changes before the room for the new ones is had, and the file is cut to its length
// only once all of them are written, so a save killed at any moment leaves a whole
// record, old or new, first in the file.
WriteResult writeInPlace(const std::filesystem::path &target, std::string_view bytes)
{
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return failed(WriteStep::Open, target, errno);
    lockFile(fd, FileLock::Exclusive);
    const int error = writeWholeInPlace(fd, bytes);
    const int closeError = ::close(fd) == 0 ? 0 : errno;
    if (error || closeError)
        return failed(WriteStep::Write, target, error ? error : closeError);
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

    removeLeftBehindTemporaries(folder, target);
    std::string temporary;
    const int fd = createLockedTemporary(folder, target, temporary);
    if (fd < 0) {
        const int error = errno;
        if (exists && (error == EACCES || error == EPERM))
            return writeInPlace(target, bytes);
        return failed(WriteStep::CreateTemporary, target, error);
    }

    // The temporary stays open, and so locked, until it has the target's name or is gone.
    takeOverAttributes(fd, exists ? &old : nullptr);
    if (!writeAllAt(fd, bytes) || ::fsync(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        ::close(fd);
        return failed(WriteStep::Write, target, error);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        ::close(fd);
        return failed(WriteStep::Replace, target, error);
    }
    ::close(fd);
    syncFolder(folder);
    return WriteResult::success();
}

void removeLeftBehindTemporaries(const std::filesystem::path &target)
{
    const std::filesystem::path followed = followLinks(target);
    removeLeftBehindTemporaries(followed.has_parent_path() ? followed.parent_path() : ".", followed);
}

}  // namespace kivora
