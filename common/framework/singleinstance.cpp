/*
 * Decides by a lock file which process is primary, and lets later ones signal it over a local
 * socket. The constructor only prepares names and the lock; anotherInstanceRunning takes the lock
 * and starts listening. A process that finds it held can then call activateRunningInstance, which
 * makes the primary emit activationRequested.
 */
#include "singleinstance.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

namespace kivora {
namespace {

constexpr char kActivate[] = "activate\n";

QString userFolder(const QString &folder)
{
    if (!folder.isEmpty())
        return folder;
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

QString socketNameFor(const QString &programName, const QString &folder)
{
#ifdef _WIN32
    // Named pipes live in their own namespace; the user's name keeps them per user.
    return programName + QLatin1Char('-') + qEnvironmentVariable("USERNAME") + QLatin1Char('-')
           + QString::number(qHash(folder));
#else
    return QDir(folder).filePath(programName + QLatin1String(".socket"));
#endif
}

}  // namespace

SingleInstance::SingleInstance(const QString &programName, const QString &folder)
{
    const QString base = userFolder(folder);
    QDir().mkpath(base);
    m_socketName = socketNameFor(programName, base);
    m_lock = std::make_unique<QLockFile>(QDir(base).filePath(programName + QLatin1String(".lock")));
    m_lock->setStaleLockTime(0);  // only a dead owner makes the lock stale
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
}

SingleInstance::~SingleInstance()
{
    // Closed while the lock is still held, so closing cannot disturb the socket of a successor
    // that has just taken the lock.
    m_server.close();
    if (m_primary)
        m_lock->unlock();
}

bool SingleInstance::anotherInstanceRunning()
{
    if (m_primary)
        return false;
    // Tries once without waiting. Only LockFailedError means another holder; on other errors, such
    // as a folder without write permission, this returns false and the process does not become
    // primary.
    if (!m_lock->tryLock(0))
        return m_lock->error() == QLockFile::LockFailedError;
    m_primary = true;
    listen();
    return false;
}

void SingleInstance::listen()
{
    // Done only with the lock held, otherwise this would remove a live instance's socket.
    QLocalServer::removeServer(m_socketName);  // a socket left by a crashed instance
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    m_server.listen(m_socketName);
}

bool SingleInstance::activateRunningInstance() const
{
    QLocalSocket socket;
    socket.connectToServer(m_socketName);
    // Connecting and writing may each block for up to a second.
    if (!socket.waitForConnected(1000))
        return false;
    socket.write(kActivate);
    const bool sent = socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return sent;
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket *client = m_server.nextPendingConnection()) {
        connect(client, &QLocalSocket::readyRead, this, [this, client] {
            if (client->readAll().contains("activate"))
                Q_EMIT activationRequested();
        });
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
    }
}

}  // namespace kivora
