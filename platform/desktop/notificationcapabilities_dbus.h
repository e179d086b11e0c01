#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QDBusServiceWatcher;

namespace kivora {

// What the desktop's notification server shows (buttons, markup), learnt without
// blocking: asked once a server, the answer kept while that server owns the name, and
// asked again when a server (re)appears. A server slow to answer (just activated at
// log-on, stopped for a moment) delays the notices waiting for it, never takes their
// buttons. Lives on the thread that posts the notices.
class NotificationCapabilities : public QObject {
    Q_OBJECT

public:
    using Use = std::function<void(const QStringList &capabilities)>;

    explicit NotificationCapabilities(QObject *parent = nullptr);

    // Calls `use` with the server's capabilities: at once where they are known, else when
    // the server answers, or, where it fails to, with the last answer of any server.
    void whenKnown(const QDBusConnection &bus, Use use);

Q_SIGNALS:
    // Another server (or none) owns the notification name: its notices' ids are not ours.
    void serverChanged();

private:
    void watch(const QDBusConnection &bus);
    void forget();
    void ask();
    void answered(const QStringList *answer, int generation);
    void onOwnerChanged(const QString &newOwner);

    QDBusConnection m_bus{QString()};
    QDBusServiceWatcher *m_watcher = nullptr;
    std::optional<QStringList> m_known;  // the present server's answer
    QStringList m_last;                  // the last answer of any server
    std::vector<Use> m_waiting;
    int m_generation = 0;  // counts the servers seen; an answer of an earlier one is stale
    int m_askedGeneration = -1;
};

}  // namespace kivora
