#include "platform/window/lineframer.h"
#include "platform/window/singleinstancechannel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <memory>

#include <windows.h>

namespace kivora {
namespace {

// Named pipes share one namespace across the machine's sessions: the session's number
// keeps a pipe to this log-on, the instance's name (the file name of `base`) to this
// program and data folder; only this user may connect (UserAccessOption).
QString pipeName(const QString &base)
{
    DWORD session = 0;
    ::ProcessIdToSessionId(::GetCurrentProcessId(), &session);
    return QStringLiteral("kivora-%1-%2").arg(QFileInfo(base).fileName()).arg(session);
}

}  // namespace

struct SingleInstance::Channel::Parts {
    QLocalServer server;
};

SingleInstance::Channel::Channel(const QString &base, std::function<void(const QByteArray &)> onMessage)
    : m_parts(std::make_unique<Parts>())
{
    QLocalServer &server = m_parts->server;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    server.listen(pipeName(base));
    QObject::connect(&server, &QLocalServer::newConnection, &server, [&server, onMessage] {
        while (QLocalSocket *client = server.nextPendingConnection()) {
            // Each later start writes its own stream.
            auto framer = std::make_shared<LineFramer>();
            // The lambda holds the framer, so half a message is kept between reads until the
            // client is deleted.
            QObject::connect(client, &QLocalSocket::readyRead, client, [client, framer, onMessage] {
                for (const QByteArray &message : framer->take(client->readAll()))
                    onMessage(message);
            });
            QObject::connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        }
    });
}

// Defaulted here and not in the class, because unique_ptr can delete Parts only where the type is
// complete.
SingleInstance::Channel::~Channel() = default;

bool SingleInstance::Channel::send(const QString &base, const QByteArray &message)
{
    QLocalSocket socket;
    socket.connectToServer(pipeName(base));
    if (!socket.waitForConnected(1000))
        return false;
    const QByteArray line = message + '\n';
    if (socket.write(line) != line.size())
        return false;
    // The line can stay pending until the running instance reads it (Wine does so); when
    // that instance is this very process, its events must run for it to read. A line the
    // pipe took at once leaves nothing to wait for.
    const QDeadlineTimer deadline(5000);
    while (socket.bytesToWrite() > 0 && !deadline.hasExpired()) {
        socket.waitForBytesWritten(20);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    const bool sent = socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    return sent;
}

}  // namespace kivora
