#include "platform/desktop/desktopnotifier.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kivora {

// A notification server of the test's own: it records each Notify call and answers as
// the desktop's servers do (a new id, or the id it was asked to replace). A slow one
// answers what it shows only after `capabilitiesDelayMs`, as a server just activated at
// log-on on a busy machine does.
class RecordingNotificationServer : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Call {
        uint replacesId;
        QString summary;
        QString body;
        int expireTimeout;
        uint returnedId;
        QStringList actions;
        QVariantMap hints;
    };

    explicit RecordingNotificationServer(QStringList capabilities, int capabilitiesDelayMs = 0)
        : m_capabilities(std::move(capabilities)), m_capabilitiesDelayMs(capabilitiesDelayMs)
    {
    }
    std::vector<Call> calls;
    int capabilityQuestions = 0;

public Q_SLOTS:
    QStringList GetCapabilities()
    {
        ++capabilityQuestions;
        if (m_capabilitiesDelayMs == 0)
            return m_capabilities;
        setDelayedReply(true);
        QTimer::singleShot(m_capabilitiesDelayMs, this,
                           [bus = connection(), answer = message().createReply(m_capabilities)] { bus.send(answer); });
        return {};
    }
    uint Notify(const QString &, uint replacesId, const QString &, const QString &summary, const QString &body,
                const QStringList &actions, const QVariantMap &hints, int expireTimeout)
    {
        const uint id = replacesId != 0 ? replacesId : m_nextId++;
        calls.push_back({replacesId, summary, body, expireTimeout, id, actions, hints});
        return id;
    }

Q_SIGNALS:
    // As a server tells that the user picked a notice's button, or that the notice went.
    void ActionInvoked(uint id, const QString &key);
    void NotificationClosed(uint id, uint reason);

private:
    QStringList m_capabilities;
    int m_capabilitiesDelayMs;
    uint m_nextId = 7;
};

namespace {

// A session bus of the test's own, named to this process as its session bus (once: the
// D-Bus library keeps the first address it read).
class PrivateSessionBus {
public:
    PrivateSessionBus()
    {
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                        QStringLiteral("--print-address=1")});
        const bool announced = m_daemon.waitForStarted(30000) &&
                               QTest::qWaitFor([this] { return m_daemon.canReadLine(); }, 30000);
        if (!announced)
            ADD_FAILURE() << "the test's session bus told no address";
        address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    }
    ~PrivateSessionBus()
    {
        m_daemon.kill();
        m_daemon.waitForFinished();
    }
    QString address;

private:
    QProcess m_daemon;
};

struct Ring {
    int slot;
    std::string body;
};

// Rings in one run of the manager and the Notify calls the server must see for them.
struct NotifierCase {
    const char *name;
    QStringList capabilities;
    std::vector<Ring> rings;
    std::vector<uint> replacesIds;
    std::vector<std::string> bodies;
};

void PrintTo(const NotifierCase &row, std::ostream *out)
{
    *out << row.name;
}

// One bus for the whole process: the D-Bus library keeps the first address it read.
PrivateSessionBus *privateSessionBus()
{
    static PrivateSessionBus bus;
    return &bus;
}

class ServedTest : public ::testing::Test {
protected:
    void SetUp() override { bus = privateSessionBus(); }
    void TearDown() override;
    PrivateSessionBus *bus = nullptr;
};

void unserve();
void ServedTest::TearDown()
{
    unserve();
}

class NoticeRings : public ServedTest, public ::testing::WithParamInterface<NotifierCase> {};

// serve: the test's server under the notification service's name on the private bus.
bool serve(RecordingNotificationServer &server, const QString &address)
{
    QDBusConnection connection = QDBusConnection::connectToBus(address, QStringLiteral("test server"));
    return connection.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server,
                                     QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals)
           && connection.registerService(QStringLiteral("org.freedesktop.Notifications"));
}

// unserve: the server leaves the bus, as a notification daemon that ends.
void unserve()
{
    QDBusConnection connection(QStringLiteral("test server"));
    connection.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    connection.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
}

TEST_P(NoticeRings, EachRingReachesTheServerAndReplacesItsNotesLastNotice)
{
    const NotifierCase &row = GetParam();
    ASSERT_FALSE(bus->address.isEmpty()) << "no session bus";
    RecordingNotificationServer server(row.capabilities);
    ASSERT_TRUE(serve(server, bus->address));

    const std::unique_ptr<DesktopNotifier> notifier = makeSystemDesktopNotifier();
    // Rings come seconds apart: each one's notice is out before the next ring.
    for (const Ring &ring : row.rings) {
        const size_t before = server.calls.size();
        notifier->notify(ring.slot, "便条定时提醒", ring.body);
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.calls.size() > before; }, 30000))
            << "no notice for the ring of note " << ring.slot << " after " << before << " notices";
    }

    std::vector<uint> replacesIds;
    std::vector<std::string> bodies;
    for (const auto &call : server.calls) {
        replacesIds.push_back(call.replacesId);
        bodies.push_back(call.body.toStdString());
        EXPECT_EQ(call.expireTimeout, -1) << "the notice asks for a timeout of its own";
        EXPECT_EQ(call.summary, QStringLiteral("便条定时提醒"));
        // Normal urgency, as a byte: servers ignore other types, and a critical notice
        // stays red on the screen until dismissed.
        const QVariant urgency = call.hints.value(QStringLiteral("urgency"));
        EXPECT_EQ(urgency.metaType(), QMetaType::fromType<uchar>()) << urgency.typeName();
        EXPECT_EQ(urgency.toInt(), 1) << "urgency";
    }
    EXPECT_EQ(replacesIds, row.replacesIds);
    EXPECT_EQ(bodies, row.bodies);
    EXPECT_EQ(server.capabilityQuestions, 1) << "the server's answer is kept, not asked again each ring";
}

INSTANTIATE_TEST_SUITE_P(
    Servers, NoticeRings,
    ::testing::Values(
        NotifierCase{"MarkupServer",
                     {QStringLiteral("body"), QStringLiteral("body-markup")},
                     {{2, "买菜"}, {2, "<b>&\"牛奶\""}, {3, "开会"}, {2, "买菜"}},
                     {0, 7, 0, 7},
                     {"买菜", "&lt;b&gt;&amp;&quot;牛奶&quot;", "开会", "买菜"}},
        NotifierCase{"PlainServer",
                     {QStringLiteral("body")},
                     {{1, "<b>&"}, {1, "a < b"}},
                     {0, 7},
                     {"<b>&", "a < b"}}),
    [](const auto &info) { return std::string(info.param.name); });

// A server's buttons and the notice's own: which the notice offers, and which choices reach
// the program.
struct ActionCase {
    const char *name;
    QStringList capabilities;
    bool handled;             // the program hands in a handler
    QStringList offered;      // the Notify call's actions
    bool closedFirst;         // the notice was closed before the button came
    std::vector<std::string> chosen;
};


void PrintTo(const ActionCase &row, std::ostream *out)
{
    *out << row.name;
}

class NoticeActions : public ServedTest, public ::testing::WithParamInterface<ActionCase> {};

const QStringList kOffered{QStringLiteral("show-note"), QStringLiteral("查看便条"), QStringLiteral("ring-later"),
                           QStringLiteral("10分钟后提醒")};

TEST_P(NoticeActions, OffersTheButtonsWhereShownAndHearsOnlyItsOwnNotices)
{
    const ActionCase &row = GetParam();
    ASSERT_FALSE(bus->address.isEmpty()) << "no session bus";
    RecordingNotificationServer server(row.capabilities);
    ASSERT_TRUE(serve(server, bus->address));

    const std::unique_ptr<DesktopNotifier> notifier = makeSystemDesktopNotifier();
    std::vector<std::string> chosen;
    if (row.handled) {
        notifier->offerActions({{"show-note", "查看便条"}, {"ring-later", "10分钟后提醒"}},
                               [&](int slot, const std::string &key) { chosen.push_back(std::to_string(slot) + key); });
    }
    notifier->notify(2, "便条二定时提醒", "买菜");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.calls.empty(); }, 30000)) << "no notice";
    EXPECT_EQ(server.calls[0].actions, row.offered);

    if (row.offered.isEmpty())
        return;  // no buttons, nothing to choose
    const uint id = server.calls[0].returnedId;
    if (row.closedFirst)
        Q_EMIT server.NotificationClosed(id, 2);
    Q_EMIT server.ActionInvoked(id + 100, QStringLiteral("show-note"));  // another program's notice
    Q_EMIT server.ActionInvoked(id, QStringLiteral("show-note"));
    Q_EMIT server.ActionInvoked(id, QStringLiteral("ring-later"));
    // Another note's notice, then a choice on it: the signals come in order, so when that
    // choice is in, every one before it has been heard.
    notifier->notify(3, "便条三定时提醒", "开会");
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.calls.size() == 2; }, 30000)) << "no second notice";
    Q_EMIT server.ActionInvoked(server.calls[1].returnedId, QStringLiteral("show-note"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !chosen.empty() && chosen.back() == "3show-note"; }, 30000))
        << "the choice on the second notice never came";
    chosen.pop_back();
    EXPECT_EQ(chosen, row.chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Servers, NoticeActions,
    ::testing::Values(
        ActionCase{"ButtonsShown", {QStringLiteral("body"), QStringLiteral("actions")}, true, kOffered, false,
                   {"2show-note", "2ring-later"}},
        ActionCase{"NoButtons", {QStringLiteral("body")}, true, {}, false, {}},
        ActionCase{"NoHandler", {QStringLiteral("actions")}, false, {}, false, {}},
        ActionCase{"ClosedBeforeTheChoice", {QStringLiteral("actions")}, true, kOffered, true, {}}),
    [](const auto &info) { return std::string(info.param.name); });

const std::vector<DesktopNotifier::Action> kActions{{"show-note", "查看便条"}, {"ring-later", "10分钟后提醒"}};

// The old wait for a server's capabilities gave up after 5 s and posted the notice bare.
TEST_F(ServedTest, AServerSlowToSayWhatItShowsStillGetsTheButtons)
{
    ASSERT_FALSE(bus->address.isEmpty()) << "no session bus";
    RecordingNotificationServer server({QStringLiteral("body"), QStringLiteral("actions")}, 6500);
    ASSERT_TRUE(serve(server, bus->address));

    const std::unique_ptr<DesktopNotifier> notifier = makeSystemDesktopNotifier();
    notifier->offerActions(kActions, [](int, const std::string &) {});
    QElapsedTimer ring;
    ring.start();
    notifier->notify(2, "便条二定时提醒", "买菜");
    EXPECT_LT(ring.elapsed(), 1000) << "the ring waited for the server";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.calls.empty(); }, 40000)) << "no notice";
    EXPECT_EQ(server.calls[0].actions, kOffered);
}

// A server that comes (a daemon restarted, another one started) is asked what it shows
// before the next ring, and its notices replace none of the old server's.
TEST_F(ServedTest, AServerThatComesIsAskedAgainAndTheOldIdsAreForgotten)
{
    ASSERT_FALSE(bus->address.isEmpty()) << "no session bus";
    RecordingNotificationServer plain({QStringLiteral("body")});
    ASSERT_TRUE(serve(plain, bus->address));
    const std::unique_ptr<DesktopNotifier> notifier = makeSystemDesktopNotifier();
    notifier->offerActions(kActions, [](int, const std::string &) {});
    notifier->notify(2, "便条二定时提醒", "买菜");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !plain.calls.empty(); }, 30000)) << "no notice from the first server";
    EXPECT_TRUE(plain.calls[0].actions.isEmpty());

    unserve();
    RecordingNotificationServer withButtons({QStringLiteral("body"), QStringLiteral("actions")});
    ASSERT_TRUE(serve(withButtons, bus->address));
    ASSERT_TRUE(QTest::qWaitFor([&] { return withButtons.capabilityQuestions == 1; }, 30000))
        << "the new server was not asked what it shows";
    notifier->notify(2, "便条二定时提醒", "买菜");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !withButtons.calls.empty(); }, 30000)) << "no notice from the new server";
    EXPECT_EQ(withButtons.calls[0].actions, kOffered);
    EXPECT_EQ(withButtons.calls[0].replacesId, 0u) << "the notice replaced an id of the old server";
    EXPECT_EQ(withButtons.capabilityQuestions, 1);
}

}  // namespace
}  // namespace kivora

#include "desktopnotifier_test.moc"
