#include "core/files/instancename.h"
#include "framework/programinfo.h"
#include "framework/twips.h"
#include "platform/window/detachedprocessstarter.h"
#include "platform/window/singleinstance.h"
#include "tests/support/tempfolder.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <limits>

#include <filesystem>

namespace kivora {
namespace {

using test::TempFolder;

QString qpath(const std::filesystem::path &path) { return fromFilesystemPath(path); }

// The Run value, the doorbell for PlaySound and the help for hh.exe are all composed
// from the program folder, which Qt gives with "/".
TEST(ProgramPaths, UseTheSystemsOwnSeparator)
{
#ifdef _WIN32
    EXPECT_EQ(programFile(toFilesystemPath(QStringLiteral("C:/便签 程序")), "kv2").wstring(),
              L"C:\\便签 程序\\kv2.exe");
    EXPECT_EQ(toFilesystemPath(QStringLiteral("C:/")).wstring(), L"C:\\");
    const std::wstring folder = ProgramInfo::programFolder().wstring();
    EXPECT_EQ(folder.find(L'/'), std::wstring::npos) << ProgramInfo::programFolder().string();
    EXPECT_EQ(programFile(ProgramInfo::programFolder(), "quillary2").wstring(), folder + L"\\quillary2.exe");
    EXPECT_EQ((ProgramInfo::programFolder() / "doorbell.wav").wstring(), folder + L"\\doorbell.wav");
#else
    EXPECT_EQ(programFile(toFilesystemPath(QStringLiteral("/opt/便签 程序")), "kv2"), "/opt/便签 程序/kv2");
#endif
}

TEST(ProcessStart, ArgumentsReachTheProgramWholeEvenWithBlanks)
{
#ifdef _WIN32
    GTEST_SKIP() << "starts a shell script, which Windows cannot run";
#endif
    TempFolder folder;  // its name has a blank in it
    const auto script = folder / "print args.sh";
    folder.writeBytes("print args.sh", "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > \"$(dirname \"$0\")/out.txt\"\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);

    DetachedProcessStarter starter;
    ASSERT_TRUE(starter.start({qpath(script), {QStringLiteral("a b"), QStringLiteral("帮助 文件.chm"), QStringLiteral("$(x);")}}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return folder.readBytes("out.txt").size() > 0; }, 60'000));
    EXPECT_EQ(folder.readBytes("out.txt"), "[a b]\n[帮助 文件.chm]\n[$(x);]\n");
    EXPECT_FALSE(starter.start({qpath(folder / "no such program"), {}}));
}

TEST(SingleInstanceRule, SecondStartFindsTheFirstAndCanActivateIt)
{
    TempFolder folder;
    const std::filesystem::path data = folder.path();
    const std::filesystem::path where = folder / "run";
    SingleInstance first(QStringLiteral("kv2"), data, where);
    ASSERT_FALSE(first.anotherInstanceRunning());
    QSignalSpy activations(&first, &SingleInstance::activationRequested);

    SingleInstance second(QStringLiteral("kv2"), data, where);
    EXPECT_TRUE(second.anotherInstanceRunning());
    EXPECT_TRUE(second.activateRunningInstance());
    // The word may arrive while it is sent (a pipe that holds it until it is read lets the
    // sender run this process's events) or later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !activations.isEmpty(); }, 60'000));

    SingleInstance otherProgram(QStringLiteral("quillary2"), data, where);
    EXPECT_FALSE(otherProgram.anotherInstanceRunning());
}

// Counts the program's wake-ups by a file or socket it listens to.
class SocketWakeCounter : public QObject {
public:
    // A filter on the application object sees the events of all objects in the main thread, so the
    // test need not know which object listens to the channel.
    SocketWakeCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~SocketWakeCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::SockAct)
            ++count;
        // Returning true would swallow the event and keep the channel from being read.
        return false;
    }
};

TEST(SingleInstanceRule, TheRunningInstanceStaysIdleAfterALaterStartHasCalled)
{
    TempFolder folder;
    const std::filesystem::path data = folder.path();
    const std::filesystem::path where = folder / "run";
    SingleInstance first(QStringLiteral("kv2"), data, where);
    ASSERT_FALSE(first.anotherInstanceRunning());
    QSignalSpy activations(&first, &SingleInstance::activationRequested);
    {
        SingleInstance second(QStringLiteral("kv2"), data, where);
        ASSERT_TRUE(second.anotherInstanceRunning());
        ASSERT_TRUE(second.activateRunningInstance());
    }  // the later start has ended and closed its end of the channel
    ASSERT_TRUE(QTest::qWaitFor([&] { return !activations.isEmpty(); }, 60'000));

    // While a 10 ms reference timer ticks 20 times, the channel wakes the instance at
    // most once more (a closed channel would wake it on every turn of the event loop).
    SocketWakeCounter wakes;
    QTimer reference;
    int ticks = 0;
    QObject::connect(&reference, &QTimer::timeout, [&ticks] { ++ticks; });
    reference.start(10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 20; }, 60'000));
    EXPECT_LE(wakes.count, 1) << "the channel keeps waking the running instance";
    EXPECT_EQ(activations.count(), 1);
}

TEST(SingleInstanceRule, TheLockIsFreeAgainAfterTheFirstEnds)
{
    TempFolder folder;
    const std::filesystem::path data = folder.path();
    const std::filesystem::path where = folder / "run";
    {
        SingleInstance first(QStringLiteral("kv2"), data, where);
        ASSERT_FALSE(first.anotherInstanceRunning());
    }
    SingleInstance next(QStringLiteral("kv2"), data, where);
    EXPECT_FALSE(next.activateRunningInstance());  // nobody is listening any more
    EXPECT_FALSE(next.anotherInstanceRunning());
}

TEST(SingleInstanceRule, ALockLeftByADeadProcessIsTakenOver)
{
    TempFolder folder;
    const std::filesystem::path where = folder / "run";
    std::filesystem::create_directory(where);
    std::filesystem::permissions(where, std::filesystem::perms::owner_all);
    // What a crashed instance leaves behind: its lock file (nobody holds it any more), its
    // channel and its display.
    const std::string name = instanceName("kv2", folder.path());
    for (const char *ending : {".lock", ".fifo", ".display"})
        folder.writeBytes("run/" + name + ending, "999999\n");
    SingleInstance instance(QStringLiteral("kv2"), folder.path(), where);
    EXPECT_FALSE(instance.anotherInstanceRunning());
    QSignalSpy activations(&instance, &SingleInstance::activationRequested);
    SingleInstance later(QStringLiteral("kv2"), folder.path(), where);
    EXPECT_TRUE(later.anotherInstanceRunning());
    EXPECT_TRUE(later.activateRunningInstance());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !activations.isEmpty(); }, 60'000));
}

// Each data folder has its own program: a second folder's start runs beside the first,
// a start of the same folder, however its path is spelled, finds the first.
TEST(SingleInstanceRule, OneInstancePerDataFolder)
{
    TempFolder folder;
    const std::filesystem::path where = folder / "run";
    std::filesystem::create_directories(folder / "first");
    std::filesystem::create_directories(folder / "second");
    SingleInstance first(QStringLiteral("kv2"), folder / "first", where);
    ASSERT_FALSE(first.anotherInstanceRunning());
    SingleInstance second(QStringLiteral("kv2"), folder / "second", where);
    ASSERT_FALSE(second.anotherInstanceRunning());
    QSignalSpy firstActivations(&first, &SingleInstance::activationRequested);
    QSignalSpy secondActivations(&second, &SingleInstance::activationRequested);

    SingleInstance againFirst(QStringLiteral("kv2"), folder.path() / "second" / ".." / "first" / "", where);
    ASSERT_TRUE(againFirst.anotherInstanceRunning());
#ifdef _WIN32
    // Windows' file names ignore case: "C:\NOTES" is "c:\notes".
    const QString shouted = QString::fromStdU16String((folder / "first").u16string()).toUpper();
    SingleInstance inCapitals(QStringLiteral("kv2"), shouted.toStdU16String(), where);
    EXPECT_TRUE(inCapitals.anotherInstanceRunning());
#endif
    ASSERT_TRUE(againFirst.activateRunningInstance());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !firstActivations.isEmpty(); }, 60'000));
    QCoreApplication::processEvents();
    EXPECT_EQ(secondActivations.count(), 0);
}

TEST(TwipsRule, FifteenTwipsAPixelAtNinetySixDotsPerInch)
{
    // A twip is 1/1440 inch, so 1440 / 96 = 15 to a pixel. The figures below hold only at this
    // density: 7875 / 15 = 525, 585 / 15 = 39 and 100 * 15 = 1500.
    ASSERT_DOUBLE_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInchX(), 96.0);
    EXPECT_DOUBLE_EQ(Twips::perPixelX(), 15.0);
    EXPECT_DOUBLE_EQ(Twips::perPixelY(), 15.0);
    EXPECT_EQ(Twips::toPixelsX(7875), 525);
    EXPECT_EQ(Twips::toPixelsY(585), 39);
    EXPECT_DOUBLE_EQ(Twips::fromPixelsX(100), 1500.0);
}

// Places read from pset.dat may be any float; none may round out of range.
TEST(TwipsRule, TwipsBeyondAnyScreenAreHeldAtTheFarthestPixel)
{
    const struct {
        double twips;
        int pixels;
    } cases[] = {
        {3.0e38, 16777215},  {-3.0e38, -16777215}, {2147483647.0, 16777215}, {1e9, 16777215},
        {-1e9, -16777215},   {251658225.0, 16777215}, {-7.0, 0},            {-8.0, -1},
        {std::numeric_limits<double>::infinity(), 16777215},
        {-std::numeric_limits<double>::infinity(), -16777215},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Twips::toPixelsX(c.twips), c.pixels) << c.twips;
        EXPECT_EQ(Twips::toPixelsY(c.twips), c.pixels) << c.twips;
    }
}

}  // namespace
}  // namespace kivora
