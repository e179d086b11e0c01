/*
 * Carries messages over a local server whose name both sides derive from the same base path.
 * Incoming bytes pass through their connection's framer to the callback, while send blocks briefly
 * and needs no running event loop.
 */
#include "platform/window/lineframer.h"
#include "platform/window/singleinstancechannel.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

#include <memory>

namespace kivora {
namespace {

// Named pipes live in a namespace of their own; the lock's path, which lies in the
// user's own folder, keeps the name per user.
QString pipeName(const QString &base)
{
    // The hash turns a path of whatever length, separators included, into 40 hex digits.
    return QStringLiteral("kivora-")
           + QString::fromLatin1(QCryptographicHash::hash(base.toUtf8(), QCryptographicHash::Sha1).toHex());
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
    socket.write(message + '\n');
    // True means the bytes were written, not that the message was acted on.
    const bool sent = socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return sent;
}

}  // namespace kivora
