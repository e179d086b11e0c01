#include "platform/desktop/desktopnotifier.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QObject>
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

QStringList capabilitiesOf(QDBusConnection &bus)
{
    const QDBusReply<QStringList> capabilities = bus.call(notificationCall(QStringLiteral("GetCapabilities")),
                                                          QDBus::Block, kCallMilliseconds);
    return capabilities.isValid() ? capabilities.value() : QStringList();
}

// Servers that take markup in the body would read a note's "<" or "&" as markup.
QString bodyFor(const QStringList &capabilities, const QString &text)
{
    return capabilities.contains(QStringLiteral("body-markup")) ? text.toHtmlEscaped() : text;
}

// Key, label, key, label... as Notify takes them; none where the server shows no buttons.
QStringList actionsFor(const QStringList &capabilities, const std::vector<DesktopNotifier::Action> &actions)
{
    QStringList list;
    if (!capabilities.contains(QStringLiteral("actions")))
        return list;
    for (const DesktopNotifier::Action &action : actions)
        list << QString::fromStdString(action.key) << QString::fromStdString(action.label);
    return list;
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

using ChosenHandler = std::shared_ptr<DesktopNotifier::ActionChosen>;

// Lives on the notifier's thread: posts the notices, keeps the server's id of each note's
// last notice, and hears which of its own notices the user acted on or closed.
class NoticePoster : public QObject {
    Q_OBJECT

public:
    explicit NoticePoster(ChosenHandler chosen) : m_chosen(std::move(chosen)) {}

    void post(int noteSlot, const QString &title, const QString &text,
              const std::vector<DesktopNotifier::Action> &actions)
    {
        QDBusConnection bus = sessionBus();
        if (!bus.isConnected())
            return;
        if (!actions.empty())
            listen(bus);
        const QStringList capabilities = capabilitiesOf(bus);
        QDBusMessage notify = notificationCall(QStringLiteral("Notify"));
        const QVariantMap hints{{QStringLiteral("urgency"), QVariant::fromValue<uchar>(1)}};
        const auto earlier = m_ids.find(noteSlot);
        const uint replaces = earlier == m_ids.end() ? 0u : earlier->second.id;
        const QStringList offered = actionsFor(capabilities, actions);
        // Timeout -1: the server's own, so that notices do not pile up for days.
        notify << QCoreApplication::applicationName() << replaces << QString() << title
               << bodyFor(capabilities, text) << offered << hints << -1;
        const QDBusReply<uint> reply = bus.call(notify, QDBus::Block, kCallMilliseconds);
        if (reply.isValid())
            m_ids[noteSlot] = {reply.value(), !offered.isEmpty()};
    }

public Q_SLOTS:
    void onActionInvoked(uint id, const QString &key)
    {
        const int slot = slotOf(id);
        if (slot == 0 || !m_ids[slot].offersActions)
            return;  // another program's notice, or one without buttons
        // The handler belongs to the window's thread, which may change it meanwhile.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [chosen = m_chosen, slot, key = key.toStdString()] {
                if (*chosen)
                    (*chosen)(slot, key);
            },
            Qt::QueuedConnection);
    }

    void onNotificationClosed(uint id, uint)
    {
        if (const int slot = slotOf(id))
            m_ids.erase(slot);
    }

private:
    int slotOf(uint id) const
    {
        for (const auto &[slot, notice] : m_ids) {
            if (notice.id == id)
                return slot;
        }
        return 0;
    }

    // Once a connection: a signal heard twice would act twice.
    void listen(QDBusConnection &bus)
    {
        if (bus.baseService() == m_listeningOn)
            return;
        m_listeningOn = bus.baseService();
        bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                    SLOT(onActionInvoked(uint, QString)));
        bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                    SLOT(onNotificationClosed(uint, uint)));
    }

    struct Notice {
        uint id = 0;
        bool offersActions = false;
    };

    ChosenHandler m_chosen;
    std::map<int, Notice> m_ids;  // each note's last notice
    QString m_listeningOn;
};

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
            [waiting = m_waiting, poster = m_receiver, noteSlot, title = QString::fromStdString(title),
             body = QString::fromStdString(body), actions = m_actions] {
                poster->post(noteSlot, title, body, actions);
                --*waiting;
            },
            Qt::QueuedConnection);
    }

    void offerActions(std::vector<Action> actions, ActionChosen chosen) override
    {
        m_actions = chosen ? std::move(actions) : std::vector<Action>();
        *m_chosen = std::move(chosen);
    }

private:
    QThread *m_thread = new QThread;
    ChosenHandler m_chosen = std::make_shared<ActionChosen>();
    NoticePoster *m_receiver = new NoticePoster(m_chosen);
    std::shared_ptr<std::atomic<int>> m_waiting = std::make_shared<std::atomic<int>>(0);
    std::vector<Action> m_actions;
};

}  // namespace

std::unique_ptr<DesktopNotifier> makeSystemDesktopNotifier()
{
    return std::make_unique<DBusDesktopNotifier>();
}

}  // namespace kivora

#include "desktopnotifier_dbus.moc"
