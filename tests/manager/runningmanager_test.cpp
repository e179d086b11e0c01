#include "framework/msgbox.h"
#include "framework/programinfo.h"
#include "app/displayname.h"
#include "manager/runningmanager.h"
#include "platform/window/singleinstance.h"
#include "tests/support/tempfolder.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace kivora::manager {
namespace {

struct DisplayPair {
    const char *first;
    const char *second;
    bool same;
};

TEST(DisplayNameRule, NamesOfOneServerAreTheSameDisplay)
{
    const DisplayPair pairs[] = {
        {":1", ":1", true},
        {":1", ":1.0", true},
        {":1", "unix:1", true},
        {":1", "localhost:1.0", true},
        {":1", ":2", false},
        {":1", ":10", false},
        {"wayland-0", "wayland-0", true},
        {"wayland-0", "wayland-1", false},
        {":0", "wayland-0", false},
    };
    for (const DisplayPair &pair : pairs)
        EXPECT_EQ(DisplayName::sameServer(QString::fromLatin1(pair.first), QString::fromLatin1(pair.second)),
                  pair.same)
            << pair.first << " and " << pair.second;
}

// A second start on a display other than the running manager's tells the user where it
// runs and does not bring it forward (where nobody would see it); a manager that named no
// display is brought forward as before. Each second start names its own display, as a
// test process has none.
TEST(SecondManagerStart, ElsewhereItSaysWhereTheManagerRunsAndLeavesItAlone)
{
    test::TempFolder folder;
    const std::filesystem::path where = folder / "run";
    SingleInstance first(QStringLiteral("quillary2"), folder.path(), where);
    first.setDisplay(QStringLiteral(":7"));
    ASSERT_FALSE(first.anotherInstanceRunning());
    QSignalSpy activations(&first, &SingleInstance::activationRequested);
    std::vector<MsgBoxRequest> shown;
    MsgBox::setPresenter([&](const MsgBoxRequest &request) {
        shown.push_back(request);
        return MsgBoxAnswer::Ok;
    });

    SingleInstance second(QStringLiteral("quillary2"), folder.path(), where);
    ASSERT_TRUE(second.anotherInstanceRunning());
    EXPECT_EQ(second.runningInstanceDisplay(), QStringLiteral(":7"));
    RunningManager::meet(second, QStringLiteral(":3"));
    MsgBox::setPresenter({});

    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("Kivora 已在显示器 :7 上运行，请在那里使用。"));
    EXPECT_EQ(shown[0].title, QStringLiteral("注意"));
    EXPECT_EQ(shown[0].style, MsgBoxStyle::OkInformation);
    // A word sent is in the pipe before meet() returns: one pass of the events reads it.
    QCoreApplication::processEvents();
    EXPECT_EQ(activations.count(), 0);
}

TEST(SecondManagerStart, AManagerThatNamedNoDisplayIsBroughtForward)
{
    test::TempFolder folder;
    const std::filesystem::path where = folder / "run";
    SingleInstance first(QStringLiteral("quillary2"), folder.path(), where);
    ASSERT_FALSE(first.anotherInstanceRunning());
    QSignalSpy activations(&first, &SingleInstance::activationRequested);
    bool boxShown = false;
    MsgBox::setPresenter([&](const MsgBoxRequest &) {
        boxShown = true;
        return MsgBoxAnswer::Ok;
    });

    SingleInstance second(QStringLiteral("quillary2"), folder.path(), where);
    ASSERT_TRUE(second.anotherInstanceRunning());
    // The second start is on a display of its own: a blank name is no other display.
    RunningManager::meet(second, QStringLiteral(":3"));
    MsgBox::setPresenter({});

    EXPECT_TRUE(QTest::qWaitFor([&] { return !activations.isEmpty(); }, 5000));
    EXPECT_FALSE(boxShown);
}

}  // namespace
}  // namespace kivora::manager
