#include "platform/desktop/desktopnotifier.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kivora {

// A notification server of the test's own: it records each Notify call and answers as
// the desktop's servers do (a new id, or the id it was asked to replace).
class RecordingNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Call {
        uint replacesId;
        QString summary;
        QString body;
        int expireTimeout;
        uint returnedId;
    };

    explicit RecordingNotificationServer(QStringList capabilities) : m_capabilities(std::move(capabilities)) {}
    std::vector<Call> calls;

public Q_SLOTS:
    QStringList GetCapabilities() { return m_capabilities; }
    uint Notify(const QString &, uint replacesId, const QString &, const QString &summary, const QString &body,
                const QStringList &, const QVariantMap &, int expireTimeout)
    {
        const uint id = replacesId != 0 ? replacesId : m_nextId++;
        calls.push_back({replacesId, summary, body, expireTimeout, id});
        return id;
    }

private:
    QStringList m_capabilities;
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
        if (m_daemon.waitForStarted(30000))
            QTest::qWaitFor([this] { return m_daemon.canReadLine(); }, 30000);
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

class NoticeRings : public ::testing::TestWithParam<NotifierCase> {
protected:
    static void SetUpTestSuite() { bus = new PrivateSessionBus; }
    static void TearDownTestSuite() { delete bus; }
    void TearDown() override
    {
        QDBusConnection connection(QStringLiteral("test server"));
        connection.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        connection.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
    }
    static PrivateSessionBus *bus;
};

PrivateSessionBus *NoticeRings::bus = nullptr;

TEST_P(NoticeRings, EachRingReachesTheServerAndReplacesItsNotesLastNotice)
{
    const NotifierCase &row = GetParam();
    ASSERT_FALSE(bus->address.isEmpty()) << "no session bus";
    RecordingNotificationServer server(row.capabilities);
    QDBusConnection connection = QDBusConnection::connectToBus(bus->address, QStringLiteral("test server"));
    ASSERT_TRUE(connection.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server,
                                          QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(connection.registerService(QStringLiteral("org.freedesktop.Notifications")));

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
    }
    EXPECT_EQ(replacesIds, row.replacesIds);
    EXPECT_EQ(bodies, row.bodies);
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

}  // namespace
}  // namespace kivora

#include "desktopnotifier_test.moc"
