#include "platform/window/lineframer.h"
#include "platform/window/singleinstancechannel.h"

#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kivora {
namespace {

QByteArray fifoPath(const QString &base)
{
    return QFile::encodeName(base + QLatin1String(".fifo"));
}

// Opens the channel's pipe, never through a link and never blocking; only a pipe of this
// user's is kept open, anything else planted there is left untouched.
int openOwnPipe(const QByteArray &path, int access)
{
    const int fd = ::open(path.constData(), access | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISFIFO(opened.st_mode) || opened.st_uid != ::geteuid()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

struct SingleInstance::Channel::Parts {
    QByteArray path;
    int readEnd = -1;
    // Our own writer keeps the pipe open, so a later start closing its end does not
    // leave the reader at end-of-file and waking up for ever.
    int keepOpen = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    LineFramer framer;
};

SingleInstance::Channel::Channel(const QString &base, std::function<void(const QByteArray &)> onMessage)
    : m_parts(std::make_unique<Parts>())
{
    m_parts->path = fifoPath(base);
    ::unlink(m_parts->path.constData());  // left by a crashed instance
    if (::mkfifo(m_parts->path.constData(), 0600) != 0)
        return;
    m_parts->readEnd = openOwnPipe(m_parts->path, O_RDONLY);
    m_parts->keepOpen = openOwnPipe(m_parts->path, O_WRONLY);
    if (m_parts->readEnd < 0)
        return;
    m_parts->notifier = std::make_unique<QSocketNotifier>(m_parts->readEnd, QSocketNotifier::Read);
    Parts *parts = m_parts.get();
    QObject::connect(parts->notifier.get(), &QSocketNotifier::activated, parts->notifier.get(),
                     [parts, onMessage] {
                         char buffer[256];
                         const ssize_t got = ::read(parts->readEnd, buffer, sizeof buffer);
                         if (got <= 0)
                             return;
                         for (const QByteArray &message : parts->framer.take(QByteArray(buffer, got)))
                             onMessage(message);
                     });
}

SingleInstance::Channel::~Channel()
{
    m_parts->notifier.reset();
    for (int fd : {m_parts->readEnd, m_parts->keepOpen})
        if (fd >= 0)
            ::close(fd);
    ::unlink(m_parts->path.constData());
}

bool SingleInstance::Channel::send(const QString &base, const QByteArray &message)
{
    // A short message is written in one piece, never interleaved with another start's.
    const QByteArray line = message + '\n';
    // Fails at once, instead of blocking, when nobody is reading.
    const int fd = openOwnPipe(fifoPath(base), O_WRONLY);
    if (fd < 0)
        return false;
    const bool sent = ::write(fd, line.constData(), line.size()) == line.size();
    ::close(fd);
    return sent;
}

}  // namespace kivora
