#include "platform/window/singleinstancelock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kivora {

struct SingleInstance::Lock::Parts {
    QByteArray path;
    int fd = -1;
};

SingleInstance::Lock::Lock(const QString &base) : m_parts(std::make_unique<Parts>())
{
    m_parts->path = QFile::encodeName(base + QLatin1String(".lock"));
}

SingleInstance::Lock::~Lock()
{
    if (m_parts->fd < 0)
        return;
    // Removed while still held: a start that opened it before then finds it gone once it
    // has the lock, and tries again with a file of its own.
    ::unlink(m_parts->path.constData());
    ::close(m_parts->fd);
}

SingleInstance::Lock::Outcome SingleInstance::Lock::take()
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Never through a link, and only a plain file of this user's.
        const int fd = ::open(m_parts->path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd < 0)
            return Outcome::Unavailable;
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_uid != ::geteuid()) {
            ::close(fd);
            return Outcome::Unavailable;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            return error == EWOULDBLOCK ? Outcome::HeldByAnother : Outcome::Unavailable;
        }
        struct stat named {};
        if (::lstat(m_parts->path.constData(), &named) == 0 && named.st_dev == opened.st_dev
            && named.st_ino == opened.st_ino) {
            m_parts->fd = fd;
            return Outcome::Taken;
        }
        ::close(fd);  // the last holder removed this file as it ended
    }
    return Outcome::Unavailable;
}

}  // namespace kivora
