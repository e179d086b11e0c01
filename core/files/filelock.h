#pragma once

namespace kivora {

enum class FileLock { Shared, Exclusive };

// Takes an advisory lock on an open file (POSIX descriptor), waiting while another
// process holds one that conflicts, but only briefly: a holder that is stopped must not
// stop this process. False when the lock was not had in that time; the lock ends when
// the descriptor is closed.
bool lockFile(int fd, FileLock kind);

// Tests learn that a lock is held by another and hold the waiter there as long as they
// need; the next try follows at once when the hook returns. No hook by default.
using LockWaitHook = void (*)();
void setLockWaitHook(LockWaitHook hook);

}  // namespace kivora
