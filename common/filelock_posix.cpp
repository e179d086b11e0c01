#include "filelock.h"

#include <cerrno>
#include <chrono>
#include <sys/file.h>
#include <thread>

namespace kivora {

bool lockFile(int fd, FileLock kind)
{
    // Holders keep their locks for one read or one write of a small file.
    constexpr auto kLongestWait = std::chrono::seconds(2);
    const int operation = (kind == FileLock::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    const auto giveUp = std::chrono::steady_clock::now() + kLongestWait;
    while (::flock(fd, operation) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() > giveUp)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace kivora
