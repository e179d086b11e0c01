#include "platform/desktop/desktopnotifier.h"

#include "platform/desktop/notificationcapabilities_dbus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDeadlineTimer>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <QVariantMap>

#include <atomic>
#include <deque>
#include <map>

namespace kivora {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kConnectionName = QStringLiteral("kivora-notifications");
// A slow server's id still comes in time for the note's next notice to replace it.
constexpr int kCallMilliseconds = 30000;
constexpr int kExitWaitMilliseconds = 1000;
// Rings close together all get their notice; a stuck bus does not gather a backlog.
constexpr int kMostWaiting = 3;

QDBusMessage notificationCall(const QString &method)
{
    return QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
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
using WaitingCount = std::shared_ptr<std::atomic<int>>;

struct Notice {
    int noteSlot;
    QString title;
    QString text;
    std::vector<DesktopNotifier::Action> actions;
};

// Lives on the notifier's thread: posts the notices, keeps the server's id of each note's
// last notice, and hears which of its own notices the user acted on or closed. Nothing
// here waits for the server: its answers come as events of the thread.
class NoticePoster : public QObject {
    Q_OBJECT

public:
    NoticePoster(ChosenHandler chosen, WaitingCount waiting) : m_chosen(std::move(chosen)), m_waiting(std::move(waiting))
    {
        // A new server knows nothing of the old one's ids: replacing one would take
        // another program's notice.
        connect(&m_capabilities, &NotificationCapabilities::serverChanged, this, [this] { m_ids.clear(); });
    }

    // Notices go out one at a time, each once the server answered the one before (or
    // failed to), so that a note's next notice knows the id it replaces.
    void post(const Notice &notice)
    {
        m_queue.push_back(notice);
        if (!m_sending)
            sendNext();
    }

private:
    void sendNext()
    {
        if (m_queue.empty())
            return;
        QDBusConnection bus = sessionBus();
        const Notice notice = m_queue.front();
        m_queue.pop_front();
        if (!bus.isConnected()) {
            sent();
            return;
        }
        m_sending = true;
        if (!notice.actions.empty())
            listen(bus);
        m_capabilities.whenKnown(bus, [this, notice, bus](const QStringList &capabilities) mutable {
            send(bus, notice, capabilities);
        });
    }

    void sent()
    {
        m_sending = false;
        --*m_waiting;
        sendNext();
    }

    void send(QDBusConnection &bus, const Notice &notice, const QStringList &capabilities)
    {
        QDBusMessage notify = notificationCall(QStringLiteral("Notify"));
        // Normal: a reminder is no emergency (critical notices stay until dismissed).
        const QVariantMap hints{{QStringLiteral("urgency"), QVariant::fromValue<uchar>(1)}};
        const auto earlier = m_ids.find(notice.noteSlot);
        const uint replaces = earlier == m_ids.end() ? 0u : earlier->second.id;
        const QStringList offered = actionsFor(capabilities, notice.actions);
        // Timeout -1: the server's own, so that notices do not pile up for days.
        notify << QCoreApplication::applicationName() << replaces << QString() << notice.title
               << bodyFor(capabilities, notice.text) << offered << hints << -1;
        auto *call = new QDBusPendingCallWatcher(bus.asyncCall(notify, kCallMilliseconds), this);
        connect(call, &QDBusPendingCallWatcher::finished, this,
                [this, slot = notice.noteSlot, offers = !offered.isEmpty()](QDBusPendingCallWatcher *done) {
                    const QDBusPendingReply<uint> reply = *done;
                    done->deleteLater();
                    if (reply.isValid())
                        m_ids[slot] = {reply.value(), offers};
                    sent();
                });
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

    struct Posted {
        uint id = 0;
        bool offersActions = false;
    };

    ChosenHandler m_chosen;
    WaitingCount m_waiting;
    NotificationCapabilities m_capabilities{this};
    std::map<int, Posted> m_ids;  // each note's last notice
    std::deque<Notice> m_queue;
    bool m_sending = false;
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
            [poster = m_receiver, notice = Notice{noteSlot, QString::fromStdString(title),
                                                  QString::fromStdString(body), m_actions}] { poster->post(notice); },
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
    WaitingCount m_waiting = std::make_shared<std::atomic<int>>(0);
    NoticePoster *m_receiver = new NoticePoster(m_chosen, m_waiting);
    std::vector<Action> m_actions;
};

}  // namespace

std::unique_ptr<DesktopNotifier> makeSystemDesktopNotifier()
{
    return std::make_unique<DBusDesktopNotifier>();
}

}  // namespace kivora

#include "desktopnotifier_dbus.moc"
