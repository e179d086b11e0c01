#include "core/files/filebytes.h"

#include "core/files/filelock.h"

#include <cerrno>
#include <string_view>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kivora {

std::optional<std::string> readFileBytes(const std::filesystem::path &path, size_t limit)
{
    // Without O_NONBLOCK, opening a FIFO that has no writer would hang before the check for a
    // regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat status {};
    std::optional<std::string> bytes;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        lockFile(fd, FileLock::Shared);  // without it, read what is there
        bytes.emplace();
        char buffer[8192];
        // A result longer than the limit means there was more: with limit 10000, a 20000-byte file
        // stops at 16384.
        while (bytes->size() <= limit) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                bytes.reset();
            if (got <= 0)
                break;
            bytes->append(buffer, static_cast<size_t>(got));
        }
    }
    ::close(fd);
    return bytes;
}

namespace {

int openFlags(std::string_view mode)
{
    const bool update = mode.find('+') != std::string_view::npos;
    switch (mode.empty() ? 'r' : mode.front()) {
    case 'w': return (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC | O_NOFOLLOW;
    case 'a': return (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND | O_NOFOLLOW;
    default: return update ? O_RDWR | O_NOFOLLOW : O_RDONLY;
    }
}

}  // namespace

// Written through open(2) rather than fopen, so that a file it makes is the user's alone
// and a stream that writes never goes through a symbolic link (a link of the user's is
// followed before, by writeTargetOf).
FileHandle openFile(const std::filesystem::path &path, const char *mode)
{
    const int fd = ::open(path.c_str(), openFlags(mode) | O_CLOEXEC, 0600);
    if (fd < 0)
        return FileHandle();
    std::FILE *file = ::fdopen(fd, mode);
    if (!file) {
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return FileHandle(file);
}

}  // namespace kivora
