/*
 * Reads a regular file whole, up to about a limit, under a shared lock that keeps out savers
 * rewriting it in place.
 */
#include "core/files/filebytes.h"

#include "core/files/filelock.h"

#include <cerrno>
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

FileHandle openFile(const std::filesystem::path &path, const char *mode)
{
    return FileHandle(std::fopen(path.c_str(), mode));
}

}  // namespace kivora
