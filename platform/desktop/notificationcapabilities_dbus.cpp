#include "platform/desktop/notificationcapabilities_dbus.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

namespace kivora {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
// A server started at log-on on a busy machine may take long to answer; until it does
// the notices wait, so the bound is for a server that never answers.
constexpr int kAnswerMilliseconds = 30000;

}  // namespace

NotificationCapabilities::NotificationCapabilities(QObject *parent) : QObject(parent)
{
}

void NotificationCapabilities::whenKnown(const QDBusConnection &bus, Use use)
{
    watch(bus);
    if (m_known) {
        use(*m_known);
        return;
    }
    m_waiting.push_back(std::move(use));
    if (m_askedGeneration != m_generation)
        ask();
}

// Once a connection: a bus made anew may have another server.
void NotificationCapabilities::watch(const QDBusConnection &bus)
{
    if (m_watcher && bus.baseService() == m_bus.baseService())
        return;
    m_bus = bus;
    if (!m_watcher) {
        m_watcher = new QDBusServiceWatcher(kService, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
                [this](const QString &, const QString &, const QString &newOwner) { onOwnerChanged(newOwner); });
    } else {
        m_watcher->setConnection(m_bus);
        forget();
    }
}

void NotificationCapabilities::forget()
{
    m_known.reset();
    ++m_generation;
    Q_EMIT serverChanged();
}

void NotificationCapabilities::onOwnerChanged(const QString &newOwner)
{
    forget();
    // A new server is asked at once, so the next ring finds its answer; notices waiting
    // for a server that left are served by whichever comes (or by activation).
    if (!newOwner.isEmpty() || !m_waiting.empty())
        ask();
}

void NotificationCapabilities::ask()
{
    m_askedGeneration = m_generation;
    const QDBusMessage question = QDBusMessage::createMethodCall(
        kService, QStringLiteral("/org/freedesktop/Notifications"), kService, QStringLiteral("GetCapabilities"));
    auto *call = new QDBusPendingCallWatcher(m_bus.asyncCall(question, kAnswerMilliseconds), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [this, generation = m_generation](QDBusPendingCallWatcher *done) {
        const QDBusPendingReply<QStringList> reply = *done;
        done->deleteLater();
        const QStringList answer = reply.isValid() ? reply.value() : QStringList();
        answered(reply.isValid() ? &answer : nullptr, generation);
    });
}

void NotificationCapabilities::answered(const QStringList *answer, int generation)
{
    if (generation != m_generation)
        return;  // another server came meanwhile and has been asked
    m_askedGeneration = -1;
    if (answer) {
        m_known = *answer;
        m_last = *answer;
    }
    // No answer (no server, or one that never answers) is not kept: the next notice asks again.
    std::vector<Use> waiting;
    waiting.swap(m_waiting);
    for (const Use &use : waiting)
        use(m_last);
}

}  // namespace kivora
