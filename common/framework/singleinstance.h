#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

namespace kivora {

// One running instance per program and user: the first instance holds a lock file and
// listens on a local socket; a later start finds the lock taken and can ask the running
// instance, through the socket, to come to the front. A lock left by a crashed instance
// is taken over.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // `folder` holds the lock and socket; by default the user's runtime folder.
    explicit SingleInstance(const QString &programName, const QString &folder = {});
    ~SingleInstance() override;

    // Takes the lock when it is free. True when another live instance holds it.
    bool anotherInstanceRunning();
    bool isPrimary() const { return m_primary; }
    // Asks the running instance to show itself; true when it was reached.
    bool activateRunningInstance() const;

Q_SIGNALS:
    void activationRequested();

private:
    void listen();
    void onNewConnection();

    QString m_socketName;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer m_server;
    bool m_primary = false;
};

}  // namespace kivora
