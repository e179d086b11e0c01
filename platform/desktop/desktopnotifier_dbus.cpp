#include "platform/desktop/desktopnotifier.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QStringList>
#include <QThread>
#include <QVariantMap>

#include <atomic>
#include <map>

namespace kivora {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kConnectionName = QStringLiteral("kivora-notifications");
constexpr int kCallMilliseconds = 5000;
constexpr int kExitWaitMilliseconds = 1000;
// Rings close together all get their notice; a stuck bus does not gather a backlog.
constexpr int kMostWaiting = 3;

QDBusMessage notificationCall(const QString &method)
{
    return QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
}

// Servers that take markup in the body would read a note's "<" or "&" as markup.
QString bodyFor(QDBusConnection &bus, const QString &text)
{
    const QDBusReply<QStringList> capabilities = bus.call(notificationCall(QStringLiteral("GetCapabilities")),
                                                          QDBus::Block, kCallMilliseconds);
    if (capabilities.isValid() && capabilities.value().contains(QStringLiteral("body-markup")))
        return text.toHtmlEscaped();
    return text;
}

// The notifier's connection to the session bus. One that was lost (the bus daemon ended
// and came back) is made anew, so that this notice, not only the next, gets through.
QDBusConnection sessionBus()
{
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, kConnectionName);
    if (bus.isConnected())
        return bus;
    QDBusConnection::disconnectFromBus(kConnectionName);
    bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, kConnectionName);
    if (!bus.isConnected())
        QDBusConnection::disconnectFromBus(kConnectionName);  // a session bus that comes later is tried again
    return bus;
}

// The server's id of each note's last notice, kept and used on the notifier's thread only.
using NoticeIds = std::map<int, uint>;

// Runs on the notifier's own thread: connecting to a missing or stuck session bus, and
// the calls to a notification service that never answers, wait there, not in the window.
void post(NoticeIds &ids, int noteSlot, const QString &title, const QString &text)
{
    QDBusConnection bus = sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage notify = notificationCall(QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("urgency"), QVariant::fromValue<uchar>(1)}};
    const auto earlier = ids.find(noteSlot);
    const uint replaces = earlier == ids.end() ? 0u : earlier->second;
    // Timeout -1: the server's own, so that notices do not pile up for days.
    notify << QCoreApplication::applicationName() << replaces << QString() << title << bodyFor(bus, text)
           << QStringList() << hints << -1;
    const QDBusReply<uint> reply = bus.call(notify, QDBus::Block, kCallMilliseconds);
    if (reply.isValid())
        ids[noteSlot] = reply.value();
}

class DBusDesktopNotifier final : public DesktopNotifier {
public:
    DBusDesktopNotifier()
    {
        m_thread->setObjectName(QStringLiteral("desktop notifier"));
        m_receiver->moveToThread(m_thread);
    }

    ~DBusDesktopNotifier() override
    {
        m_thread->quit();
        // A notice still waiting for a stuck bus is not worth a hanging exit: the thread
        // is then left to the end of the process.
        if (!m_thread->wait(QDeadlineTimer(kExitWaitMilliseconds)))
            return;
        delete m_receiver;
        delete m_thread;
    }

    void notify(int noteSlot, const std::string &title, const std::string &body) override
    {
        if (m_waiting->fetch_add(1) >= kMostWaiting) {
            --*m_waiting;
            return;  // earlier notices are still on their way: the bus is slow or stuck
        }
        if (!m_thread->isRunning())
            m_thread->start();
        QMetaObject::invokeMethod(
            m_receiver,
            [waiting = m_waiting, ids = m_ids, noteSlot, title = QString::fromStdString(title),
             body = QString::fromStdString(body)] {
                post(*ids, noteSlot, title, body);
                --*waiting;
            },
            Qt::QueuedConnection);
    }

private:
    QThread *m_thread = new QThread;
    QObject *m_receiver = new QObject;
    std::shared_ptr<std::atomic<int>> m_waiting = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<NoticeIds> m_ids = std::make_shared<NoticeIds>();
};

}  // namespace

std::unique_ptr<DesktopNotifier> makeSystemDesktopNotifier()
{
    return std::make_unique<DBusDesktopNotifier>();
}

}  // namespace kivora
