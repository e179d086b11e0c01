#include "form5.h"
#include "managertest.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace kivora {
namespace {

using test::ManagerTest;

constexpr auto Yes = MsgBoxAnswer::Yes;
constexpr auto No = MsgBoxAnswer::No;
const QString kSaveQuestionTwo = QStringLiteral("是否保存对便条2的修改?");
const QString kReminderWarning = QStringLiteral("您还有定时提醒任务正在运行,如果退出程序,定时提醒任务将无法完成\r\n"
                                                "选“是”将退出程序,选“否”将隐藏程序窗口");

class ExitTest : public ManagerTest {
protected:
    Form1 &startOnNoteTwo(char armed)
    {
        writeNote(2, "原文");
        return start(std::string("002") + armed + "0");
    }
};

TEST_F(ExitTest, EveryWayOutEndsAtOnceWithoutChangesOrReminder)
{
    const std::pair<const char *, std::function<void(Form1 &)>> ways[] = {
        {"exit button", [](Form1 &w) { w.Command2->click(); }},
        {"Esc", [](Form1 &w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"file menu", [](Form1 &w) { w.munexit->trigger(); }},
        {"tray menu", [](Form1 &w) { w.munsysexit->trigger(); }},
        {"close box", [](Form1 &w) { w.close(); }},
    };
    for (const auto &[name, leave] : ways) {
        programEnds = 0;
        Form1 &window = startOnNoteTwo('0');
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window)) << name;
        leave(window);
        EXPECT_EQ(programEnds, 1) << name;
        EXPECT_FALSE(window.isLoaded()) << name;
        EXPECT_FALSE(tray.shown) << name;
        EXPECT_TRUE(boxes.shown.empty()) << name;
    }
}

TEST_F(ExitTest, NoAndNoKeepsTheTextUnsavedAndHidesAndTheNextExitAsksAgain)
{
    Form1 &window = startOnNoteTwo('2');
    window.Text1->setPlainText(QStringLiteral("改过"));
    boxes.answers = {No, No};
    window.close();
    EXPECT_EQ(boxes.texts(), (std::vector<QString>{kSaveQuestionTwo, kReminderWarning}));
    EXPECT_EQ(boxes.shown[0].style, MsgBoxStyle::YesNoQuestion);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("提示"));
    EXPECT_TRUE(window.isLoaded());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.munsysfsorh->text(), QStringLiteral("显示窗体"));
    EXPECT_EQ(tray.balloons.size(), 1u);  // hiding here shows no balloon
    EXPECT_NE(window.reminderForms().form5(), nullptr);
    EXPECT_EQ(window.Text1->toPlainText(), QStringLiteral("改过"));
    EXPECT_EQ(gb18030ToUtf8(folder.readBytes("note2.dat")).find("改过"), std::string::npos);

    boxes.shown.clear();
    boxes.answers = {No, No};
    window.close();
    EXPECT_EQ(boxes.texts(), (std::vector<QString>{kSaveQuestionTwo, kReminderWarning}));
}

TEST_F(ExitTest, YesThenNoSavesAndTheNextExitAsksOnlyTheReminderWarning)
{
    Form1 &window = startOnNoteTwo('1');
    window.Text1->setPlainText(QStringLiteral("改过"));
    boxes.answers = {Yes, No};
    window.close();
    EXPECT_NE(gb18030ToUtf8(folder.readBytes("note2.dat")).find("改过"), std::string::npos);
    EXPECT_EQ(window.Label2->text(), QStringLiteral("便条二载入"));  // the exit save sets no status
    EXPECT_FALSE(window.isVisible());

    boxes.shown.clear();
    boxes.answers = {Yes};
    window.close();
    EXPECT_EQ(boxes.texts(), std::vector<QString>{kReminderWarning});
    EXPECT_FALSE(window.isLoaded());
    EXPECT_EQ(window.reminderForms().form5(), nullptr);
    EXPECT_EQ(programEnds, 1);
}

TEST_F(ExitTest, AnExitSaveThatFailsKeepsTheProgramAndTheText)
{
    Form1 &window = startOnNoteTwo('0');
    std::filesystem::remove(folder / "note2.dat");
    std::filesystem::create_directory(folder / "note2.dat");
    window.Text1->setPlainText(QStringLiteral("不能丢"));
    boxes.answers = {Yes};
    window.close();
    EXPECT_TRUE(window.isLoaded());
    EXPECT_EQ(programEnds, 0);
    EXPECT_EQ(window.Text1->toPlainText(), QStringLiteral("不能丢"));
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_TRUE(boxes.shown[1].text.startsWith(QStringLiteral("便条没有保存")));
}

TEST_F(ExitTest, AnEndRequestedByTheSystemAsksOnlyTheSaveQuestion)
{
    Form1 &window = startOnNoteTwo('2');
    window.Text1->setPlainText(QStringLiteral("改过"));
    boxes.answers = {Yes};
    window.endOnRequest();
    EXPECT_EQ(boxes.texts(), std::vector<QString>{kSaveQuestionTwo});
    EXPECT_NE(gb18030ToUtf8(folder.readBytes("note2.dat")).find("改过"), std::string::npos);
    EXPECT_EQ(window.reminderForms().form5(), nullptr);
    EXPECT_EQ(programEnds, 1);
}

TEST_F(ExitTest, RequestsRepeatedDuringTheSaveQuestionAreTheOneRequest)
{
    Form1 &window = startOnNoteTwo('2');
    window.Text1->setPlainText(QStringLiteral("改过"));
    int questionsOpen = 0;
    MsgBox::setPresenter([&](const MsgBoxRequest &request) {
        boxes.shown.push_back(request);
        ++questionsOpen;
        window.endOnRequest();  // the system asks again while the question is open
        window.endOnRequest();
        window.close();
        return MsgBoxAnswer::No;
    });
    window.endOnRequest();
    EXPECT_EQ(boxes.texts(), std::vector<QString>{kSaveQuestionTwo});
    EXPECT_EQ(questionsOpen, 1);
    EXPECT_FALSE(window.isLoaded());
    EXPECT_EQ(programEnds, 1);
}

TEST_F(ExitTest, AnEndRequestedDuringTheReminderWarningEndsWhateverTheAnswer)
{
    Form1 &window = startOnNoteTwo('2');
    MsgBox::setPresenter([&](const MsgBoxRequest &request) {
        boxes.shown.push_back(request);
        window.endOnRequest();
        return MsgBoxAnswer::No;
    });
    window.close();
    EXPECT_EQ(boxes.texts(), std::vector<QString>{kReminderWarning});
    EXPECT_FALSE(window.isLoaded());
}

TEST_F(ExitTest, AnEndThatAFailedSaveStoppedLeavesLaterExitsAsBefore)
{
    Form1 &window = startOnNoteTwo('2');
    std::filesystem::remove(folder / "note2.dat");
    std::filesystem::create_directory(folder / "note2.dat");
    window.Text1->setPlainText(QStringLiteral("不能丢"));
    boxes.answers = {Yes};
    window.endOnRequest();
    ASSERT_TRUE(window.isLoaded());

    boxes.shown.clear();  // the user's own exit warns of the reminder again
    boxes.answers = {No, No};
    window.close();
    EXPECT_EQ(boxes.texts(), (std::vector<QString>{kSaveQuestionTwo, kReminderWarning}));
    ASSERT_TRUE(window.isLoaded());

    boxes.shown.clear();  // and the system's next request ends it
    boxes.answers = {No};
    window.endOnRequest();
    EXPECT_EQ(boxes.texts(), std::vector<QString>{kSaveQuestionTwo});
    EXPECT_FALSE(window.isLoaded());
}

struct SessionCase {
    const char *name;
    bool unsaved;
    bool mayAsk;
    std::deque<MsgBoxAnswer> answers;
    bool allowed;
    bool ended;
};

void PrintTo(const SessionCase &c, std::ostream *out)
{
    *out << c.name;
}

class SessionEnd : public ExitTest, public ::testing::WithParamInterface<SessionCase> {};

TEST_P(SessionEnd, UnsavedTextIsNeverLostToALogOut)
{
    const SessionCase &c = GetParam();
    Form1 &window = startOnNoteTwo('0');
    if (c.unsaved)
        window.Text1->setPlainText(QStringLiteral("改过"));
    boxes.answers = c.answers;
    EXPECT_EQ(window.allowSessionEnd(c.mayAsk), c.allowed);
    EXPECT_EQ(!window.isLoaded(), c.ended);
    EXPECT_EQ(boxes.shown.size(), c.answers.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SessionEnd,
    ::testing::Values(SessionCase{"SilentWithUnsavedTextRefuses", true, false, {}, false, false},
                      SessionCase{"SilentWithNothingUnsavedAllows", false, false, {}, true, false},
                      SessionCase{"AskedAndSavedEnds", true, true, {Yes}, true, true},
                      SessionCase{"AskedNothingUnsavedEnds", false, true, {}, true, true}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kivora
