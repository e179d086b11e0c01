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

std::filesystem::path folderOf(const std::filesystem::path &path)
{
    return path.has_parent_path() ? path.parent_path() : ".";
}

// Only this user (or root) may add, remove or rename entries of the folder: nobody else
// can have put a link there, nor swap a file there for one.
bool folderOnlyOursToChange(const std::filesystem::path &folder)
{
    struct stat status {};
    return ::stat(folder.c_str(), &status) == 0 && (status.st_uid == ::geteuid() || status.st_uid == 0)
           && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool isOurs(const struct stat &status) { return status.st_uid == ::geteuid(); }

// A note kept as a symbolic link is replaced where the link points, so the link stays;
// but only a link the user made: one another user could have put in its place (theirs,
// or in a folder others may write) would have the save replace whatever file of the
// user it names. The folder is judged first, so the link judged is the one followed.
WriteTarget followOwnLinks(const std::filesystem::path &requested)
{
    std::filesystem::path path = requested;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat link {};
        if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
            break;
        if (!folderOnlyOursToChange(folderOf(path)) || !isOurs(link))
            return {path, WriteResult::failure(WriteStep::FollowLink, path, WriteProblem::UntrustedLink, {})};
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error)
            break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return {path, std::nullopt};
}

// Notes are private: a new file is the user's alone, whatever the umask lets others
// read; a replaced one keeps its own mode, and its owner where this process may give it
// away.
void takeOverAttributes(int fd, const struct stat *old)
{
    if (old) {
        [[maybe_unused]] const int ignored = ::fchown(fd, old->st_uid, old->st_gid);
        ::fchmod(fd, old->st_mode & 07777);
    } else {
        ::fchmod(fd, 0600);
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
    // The links are followed already: one in the target's place now was put there since.
    const int fd = ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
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

WriteTarget writeTargetOf(const std::filesystem::path &requested)
{
    return followOwnLinks(requested);
}

WriteResult replaceFileContents(const std::filesystem::path &requested, std::string_view bytes)
{
    const WriteTarget followed = followOwnLinks(requested);
    if (followed.refusal)
        return *followed.refusal;
    const std::filesystem::path &target = followed.path;
    const std::filesystem::path folder = folderOf(target);
    struct stat old {};
    const bool exists = ::lstat(target.c_str(), &old) == 0;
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
    const WriteTarget followed = followOwnLinks(target);
    if (!followed.refusal)
        removeLeftBehindTemporaries(folderOf(followed.path), followed.path);
}

}  // namespace kivora
