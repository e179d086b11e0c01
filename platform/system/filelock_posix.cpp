/*
 * Takes flock locks by polling, so that a stuck holder delays a caller by about two seconds
 * instead of forever.
 */
#include "core/files/filelock.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <sys/file.h>
#include <thread>

namespace kivora {
namespace {

std::atomic<LockWaitHook> g_waitHook{nullptr};

}  // namespace

void setLockWaitHook(LockWaitHook hook) { g_waitHook = hook; }

bool lockFile(int fd, FileLock kind)
{
    // Holders keep their locks for one read or one write of a small file.
    constexpr auto kLongestWait = std::chrono::seconds(2);
    const int operation = (kind == FileLock::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    const auto giveUp = std::chrono::steady_clock::now() + kLongestWait;
    for (;;) {
        if (::flock(fd, operation) == 0)
            return true;
        // EWOULDBLOCK means another holder and EINTR a signal, so both are retried; other errors
        // fail at once.
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() > giveUp)
            return false;
        // Loaded once, so the pointer tested is the one called even if another thread changes it.
        if (const LockWaitHook hook = g_waitHook)
            hook();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace kivora
