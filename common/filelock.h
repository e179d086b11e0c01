#pragma once

namespace kivora {

enum class FileLock { Shared, Exclusive };

// Takes an advisory lock on an open file (POSIX descriptor), waiting while another
// process holds one that conflicts, but only briefly: a holder that is stopped must not
// stop this process. False when the lock was not had in that time; the lock ends when
// the descriptor is closed.
bool lockFile(int fd, FileLock kind);

}  // namespace kivora
