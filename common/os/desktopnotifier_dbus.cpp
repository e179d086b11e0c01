#include "desktopnotifier.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QStringList>
#include <QThread>
#include <QVariantMap>

#include <atomic>

namespace kivora {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kConnectionName = QStringLiteral("kivora-notifications");
constexpr int kCallMilliseconds = 5000;
constexpr int kExitWaitMilliseconds = 1000;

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

// Runs on the notifier's own thread: connecting to a missing or stuck session bus, and
// the calls to a notification service that never answers, wait there, not in the window.
void post(const QString &title, const QString &text)
{
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, kConnectionName);
    if (!bus.isConnected()) {
        // A session bus that comes later is tried again at the next notice.
        QDBusConnection::disconnectFromBus(kConnectionName);
        return;
    }
    QDBusMessage notify = notificationCall(QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("urgency"), QVariant::fromValue<uchar>(1)}};
    // Timeout 0: the notice stays until the user sees it.
    notify << QCoreApplication::applicationName() << 0u << QString() << title << bodyFor(bus, text)
           << QStringList() << hints << 0;
    bus.call(notify, QDBus::Block, kCallMilliseconds);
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

    void notify(const std::string &title, const std::string &body) override
    {
        if (m_busy->exchange(true))
            return;  // the previous notice is still on its way: the bus is slow or stuck
        if (!m_thread->isRunning())
            m_thread->start();
        QMetaObject::invokeMethod(
            m_receiver,
            [busy = m_busy, title = QString::fromStdString(title), body = QString::fromStdString(body)] {
                post(title, body);
                *busy = false;
            },
            Qt::QueuedConnection);
    }

private:
    QThread *m_thread = new QThread;
    QObject *m_receiver = new QObject;
    std::shared_ptr<std::atomic<bool>> m_busy = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace

std::unique_ptr<DesktopNotifier> makeSystemDesktopNotifier()
{
    return std::make_unique<DBusDesktopNotifier>();
}

}  // namespace kivora
