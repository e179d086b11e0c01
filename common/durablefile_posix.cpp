#include "durablefile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kivora {
namespace {

std::string lastError(const std::string &step, const std::filesystem::path &path)
{
    return step + " " + path.string() + ": " + std::strerror(errno);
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
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

WriteResult replaceFileContents(const std::filesystem::path &target, std::string_view bytes)
{
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return WriteResult::failure(lastError("cannot create a temporary file in", folder));

    // mkstemp makes the file private; a note file is as readable as any other file.
    const bool written = ::fchmod(fd, 0644) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    const std::string writeError = written ? std::string{} : lastError("cannot write", temporary);
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(temporary.c_str());
        return WriteResult::failure(written ? lastError("cannot close", temporary) : writeError);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const std::string error = lastError("cannot replace", target);
        ::unlink(temporary.c_str());
        return WriteResult::failure(error);
    }
    syncFolder(folder);
    return WriteResult::success();
}

}  // namespace kivora
