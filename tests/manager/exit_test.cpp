/*
 * Checks what leaving the program asks, saves and closes, whether the user leaves, the system
 * requests an end, or a log-out asks for permission. The tests start a window on note 2 with a
 * chosen reminder slot, leave through a control, endOnRequest() or allowSessionEnd(), then compare
 * the recorded boxes, the note file and the programEnds counter. Modal windows block their opener,
 * so what must happen inside one is queued with a zero timer before it opens. Tests that act while
 * a question is open replace the MsgBox presenter, and those that read boxes.shown afterwards
 * record the requests in it themselves.
 */
#include "framework/formtimer.h"
#include "manager/form4.h"
#include "manager/form5.h"
#include "tests/support/managertest.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace kivora::manager {
namespace {

using test::ManagerTest;

constexpr auto Yes = MsgBoxAnswer::Yes;
constexpr auto No = MsgBoxAnswer::No;
// The exit questions are compared as whole texts, so a change of wording, punctuation or line
// break in the program has to be made here too.
const QString kSaveQuestionTwo = QStringLiteral("是否保存对便条2的修改?");
const QString kReminderWarning = QStringLiteral("您还有定时提醒任务正在运行,如果退出程序,定时提醒任务将无法完成\r\n"
                                                "选“是”将退出程序,选“否”将隐藏程序窗口");

// tick() and inSettings() work on the fixture's `form`, so a window has to be started before
// either is called.
class ExitTest : public ManagerTest {
protected:
    // `armed` is the digit of record 5, the reminder slot to watch: '2' gives the records "00220",
    // so note 2 is loaded and slot 2 is watched, while '0' arms nothing.
    Form1 &startOnNoteTwo(char armed)
    {
        // The note must be on disk before the start, which loads it into the editor.
        writeNote(2, "原文");
        // The leading std::string makes this a concatenation; a bare literal plus a char would
        // only move a pointer.
        return start(std::string("002") + armed + "0");
    }
    // Moves the fake clock and fires the watch's timer by hand, so the watch looks at that moment
    // without real time passing.
    void tick(int hour, int minute, int second)
    {
        clock.set({2026, 12, 15, hour, minute, second, 0});
        Q_EMIT form->reminderForms().watch().Timer1->timer();
    }
    // Runs `use` inside the settings dialog, opened from the options menu.
    void inSettings(const std::function<void(Form4 &)> &use)
    {
        // Queued before the menu action because trigger() returns only once the dialog is closed;
        // the call then runs in the dialog's own event loop. `use` has to bring about that
        // closing, or the test hangs.
        QTimer::singleShot(0, [this, use] {
            if (Form4 *dialog = form->reminderForms().form4())
                use(*dialog);
        });
        form->munoption->trigger();
    }
};

// The user closes whatever modal window is still open, one after the other: the
// settings dialog with Cancel, the reminder setup with OK, a message box with its button.
void closeWhatIsStillOpen()
{
    QWidget *modal = QApplication::activeModalWidget();
    // No modal window left ends the chain; until then each call closes one window and queues the
    // next.
    if (!modal)
        return;
    // The two forms are matched before the general QDialog branch, so they are left through their
    // own buttons and not through reject().
    if (auto *settings = qobject_cast<Form4 *>(modal))
        settings->Command3->click();
    else if (auto *setup = qobject_cast<Form5 *>(modal))
        setup->Command2->click();
    else if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
    // Queued rather than called directly, so that the loop of the window just closed can return
    // before the next one is looked for.
    QTimer::singleShot(0, [] { closeWhatIsStillOpen(); });
}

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
        // The counter belongs to the fixture and outlives one pass; without the reset the second
        // way out would read 2.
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
    // The first No declines the save, the second refuses to end while a reminder runs, which hides
    // the window instead.
    boxes.answers = {No, No};
    window.close();
    EXPECT_EQ(boxes.texts(), (std::vector<QString>{kSaveQuestionTwo, kReminderWarning}));
    EXPECT_EQ(boxes.shown[0].style, MsgBoxStyle::YesNoQuestion);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("提示"));
    EXPECT_TRUE(window.isLoaded());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.munsysfsorh->text(), QStringLiteral("显示窗体"));
    EXPECT_EQ(tray.balloons.size(), 1u);  // hiding here shows no balloon
    // The reminder has to go on running in the hidden program, which is what the No to the warning
    // was for.
    EXPECT_EQ(watchedSlot(), 2);
    EXPECT_EQ(window.Text1->toPlainText(), QStringLiteral("改过"));
    // The note file is GB18030, so it is decoded before the search for the UTF-8 text.
    EXPECT_EQ(gb18030ToUtf8(folder.readBytes("note2.dat")).find("改过"), std::string::npos);

    // Declining the save must not mark the text as saved, so both questions come again. Clearing
    // the list keeps the second exit's boxes apart from the first's.
    boxes.shown.clear();
    boxes.answers = {No, No};
    window.close();
    EXPECT_EQ(boxes.texts(), (std::vector<QString>{kSaveQuestionTwo, kReminderWarning}));
}

TEST_F(ExitTest, YesThenNoSavesAndTheNextExitAsksOnlyTheReminderWarning)
{
    Form1 &window = startOnNoteTwo('1');
    window.Text1->setPlainText(QStringLiteral("改过"));
    // Yes saves and No hides. The text then counts as saved, so the second exit goes straight to
    // the reminder warning, and its single Yes ends the program.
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
    // A directory under the note's own file name cannot be written as a file, which makes the save
    // fail.
    std::filesystem::remove(folder / "note2.dat");
    std::filesystem::create_directory(folder / "note2.dat");
    window.Text1->setPlainText(QStringLiteral("不能丢"));
    boxes.answers = {Yes};
    window.close();
    EXPECT_TRUE(window.isLoaded());
    EXPECT_EQ(programEnds, 0);
    EXPECT_EQ(window.Text1->toPlainText(), QStringLiteral("不能丢"));
    // The save question comes first and the failure notice second; the size is asserted because
    // index 1 is read next.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_TRUE(boxes.shown[1].text.startsWith(QStringLiteral("便条没有保存")));
}

TEST_F(ExitTest, AnEndRequestedByTheSystemAsksOnlyTheSaveQuestion)
{
    // Slot 2 is armed, so a user's exit would also warn of the reminder; the single recorded text
    // shows that the system's request passes over that warning.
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
    // Lets code run while the question counts as open. If one of the nested requests asked again,
    // this presenter would be entered a second time and questionsOpen would exceed 1.
    MsgBox::setPresenter([&](const MsgBoxRequest &request) {
        boxes.shown.push_back(request);
        ++questionsOpen;
        window.endOnRequest();  // the system asks again while the question is open
        window.endOnRequest();
        window.close();
        // No gives up the text but not the end: the outer request goes on and ends the program
        // once.
        return MsgBoxAnswer::No;
    });
    window.endOnRequest();
    EXPECT_EQ(boxes.texts(), std::vector<QString>{kSaveQuestionTwo});
    EXPECT_EQ(questionsOpen, 1);
    EXPECT_FALSE(window.isLoaded());
    EXPECT_EQ(programEnds, 1);
}

struct OpenQuestionCase {
    const char *name;
    bool unsaved;
    std::deque<MsgBoxAnswer> answersBefore;  // to the exit questions before the end comes
    // Texts of the boxes in the order shown, those with scripted answers included.
    std::vector<QString> asked;
    bool closedByTheEnd;  // else the user's answer ends the program
};

// GoogleTest finds this overload through the type's namespace and prints the name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const OpenQuestionCase &c, std::ostream *out)
{
    *out << c.name;
}

class SystemEndDuringTheExitQuestions : public ExitTest, public ::testing::WithParamInterface<OpenQuestionCase> {};

// The user leaves (Esc, 退出), and the system asks twice to end (SIGTERM, a log-out)
// while a question is shown for real; only the question about unsaved text waits.
TEST_P(SystemEndDuringTheExitQuestions, OnlyTheSaveQuestionHoldsIt)
{
    const OpenQuestionCase &c = GetParam();
    Form1 &window = startOnNoteTwo('2');
    if (c.unsaved)
        window.Text1->setPlainText(QStringLiteral("改过"));
    // A working copy, since the parameter is const and the presenter takes answers off the front.
    std::deque<MsgBoxAnswer> answers = c.answersBefore;
    bool stayedOpen = false;
    MsgBox::setPresenter([&](const MsgBoxRequest &request) {
        boxes.shown.push_back(request);
        // Scripted answers are used up first; the next question is shown as a real box. With {No}
        // the save question is answered here and the reminder warning becomes the open one.
        if (!answers.empty()) {
            const MsgBoxAnswer answer = answers.front();
            answers.pop_front();
            return answer;
        }
        const auto box = MsgBox::build(&window, request);
        // Runs inside exec() below. The QPointer turns null if the box is destroyed, so the later
        // check does not touch a dead object.
        QTimer::singleShot(0, [&, shown = QPointer<QMessageBox>(box.get())] {
            window.endOnRequest();
            window.endOnRequest();
            // Waits one more turn of the event loop, so a box that the two requests closed is gone
            // by then; one still visible is waiting for the user.
            QTimer::singleShot(0, [&, shown] {
                if (shown && shown->isVisible()) {
                    stayedOpen = true;
                    shown->reject();  // the user answers 否 at last
                }
            });
        });
        // A result other than Yes counts as No, and that includes reject().
        return box->exec() == QMessageBox::Yes ? Yes : No;
    });
    window.close();
    EXPECT_EQ(boxes.texts(), c.asked);
    EXPECT_EQ(stayedOpen, !c.closedByTheEnd);
    EXPECT_FALSE(window.isLoaded());
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Rows one and three script no answer, so their first question is the one held open; row two
// declines the save first and holds the warning open.
INSTANTIATE_TEST_SUITE_P(
    Cases, SystemEndDuringTheExitQuestions,
    ::testing::Values(OpenQuestionCase{"ReminderWarningWithNothingUnsaved", false, {}, {kReminderWarning}, true},
                      OpenQuestionCase{"ReminderWarningAfterTheSaveWasDeclined",
                                       true,
                                       {No},
                                       {kSaveQuestionTwo, kReminderWarning},
                                       true},
                      OpenQuestionCase{"SaveQuestion", true, {}, {kSaveQuestionTwo}, false}),
    [](const auto &info) { return std::string(info.param.name); });

// Three exits run on one window: a system end stopped by a failed save, a user's exit, and a
// second system end. If the stopped request still counted as under way, the middle exit would miss
// its reminder warning.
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
    // The note's place is still blocked, so this time the save is declined to let the end through.
    boxes.answers = {No};
    window.endOnRequest();
    EXPECT_EQ(boxes.texts(), std::vector<QString>{kSaveQuestionTwo});
    EXPECT_FALSE(window.isLoaded());
}

TEST_F(ExitTest, AnEndRequestedBehindTheSettingsDialogEndsTheProgramWhenARingCameBehindItBefore)
{
    folder.writeBytes("remin.ini", "\"00000|9:05:00\",\"00000|9:00:00\",\"00000|9:00:00\"\r\n");
    Form1 &window = startOnNoteTwo('1');
    inSettings([&](Form4 &dialog) {
        // The clock passes 9:05:00 while the dialog is open; the ring comes with the tick at
        // 9:05:31, after it has closed.
        clock.set({2026, 12, 15, 9, 5, 30, 0});  // due behind the open dialog
        dialog.Command3->click();
    });
    tick(9, 5, 31);
    ASSERT_EQ(starter.calls.size(), 1u);  // it rang after 取消

    QWidget *modalAfterTheEnd = nullptr;
    inSettings([&](Form4 &) {
        window.endOnRequest();
        // Read at once, before the event loop runs again, so it shows what endOnRequest() itself
        // closed.
        modalAfterTheEnd = QApplication::activeModalWidget();
        // Closes leftovers if the end did not, so a failure shows in the expectations below and
        // not as a test that never returns.
        QTimer::singleShot(0, [] { closeWhatIsStillOpen(); });
    });
    EXPECT_EQ(modalAfterTheEnd, nullptr);
    EXPECT_EQ(programEnds, 1);
    EXPECT_FALSE(window.isLoaded());
    EXPECT_TRUE(FormRegistry::loadedForms().empty());
    EXPECT_EQ(window.reminderForms().form5(), nullptr);
    EXPECT_FALSE(tray.shown);
    EXPECT_TRUE(boxes.shown.empty());
}

// A chain of modal windows that are open when the end comes, listed from the outermost to the
// innermost.
struct OpenFormsCase {
    const char *name;
    // Each opens a modal window over the one before it and returns when it is closed.
    std::vector<std::function<void(Form1 &)>> opens;
};

void PrintTo(const OpenFormsCase &c, std::ostream *out)
{
    *out << c.name;
}

const auto openSettings = [](Form1 &w) { w.munoption->trigger(); };
const auto openReminderSetup = [](Form1 &w) { w.reminderForms().form4()->Command4->click(); };
const auto cancelReminderSetup = [](Form1 &w) { w.reminderForms().form5()->Command1->click(); };
// The letter raises a message box, which becomes the modal window on top of the settings.
const auto typeALetterForTheHour = [](Form1 &w) { QTest::keyClick(w.reminderForms().form4()->Text3, Qt::Key_A); };
// OK with a reminder armed where the note's place cannot be written: its notice comes
// first, the reminder is armed again after it.
const auto okWhereTheNotesPlaceCannotBeWritten = [](Form1 &w) {
    const std::filesystem::path place = w.reminderForms().services().programFolder / "pset.dat";
    std::filesystem::remove(place);
    std::filesystem::create_directory(place);
    w.reminderForms().form4()->Command2->click();
};

class EndWithFormsOpen : public ExitTest, public ::testing::WithParamInterface<OpenFormsCase> {
protected:
    // Opens the windows one inside the other and runs `atTheTop` in the last; counts
    // the modal shows that returned.
    void open(size_t index, const std::function<void()> &atTheTop)
    {
        const auto &opens = GetParam().opens;
        if (index == opens.size()) {
            atTheTop();
            return;
        }
        // Queued first because the opener below blocks. With two openers, open(0) queues open(1)
        // and blocks, open(1) queues open(2) and blocks, and open(2) runs atTheTop; as the windows
        // close, `returned` goes to 1 and then 2.
        QTimer::singleShot(0, [this, index, atTheTop] { open(index + 1, atTheTop); });
        opens[index](*form);
        ++returned;
    }
    size_t returned = 0;
};

TEST_P(EndWithFormsOpen, AskOnlyTheSaveQuestionOnceThenCloseThemAllAndEnd)
{
    folder.writeBytes("remin.ini", "\"00000|9:05:00\",\"00000|9:00:00\",\"00000|9:00:00\"\r\n");
    Form1 &window = startOnNoteTwo('1');
    window.Text1->setPlainText(QStringLiteral("改过"));
    int saveQuestions = 0;
    int boxesAfterTheEnd = 0;
    MsgBox::setPresenter([&](const MsgBoxRequest &request) {
        // Tested first, so that even a save question arriving after the end is counted and not
        // shown.
        if (ProgramEnd::ending()) {
            ++boxesAfterTheEnd;
            return No;
        }
        if (request.text != kSaveQuestionTwo)  // shown for real, so its own loop runs
            return MsgBox::build(&window, request)->exec() == QMessageBox::Yes ? Yes : No;
        ++saveQuestions;
        window.endOnRequest();  // asked again while the question is open
        return Yes;
    });
    QWidget *modalAfterTheEnd = nullptr;
    open(0, [&] {
        window.endOnRequest();
        modalAfterTheEnd = QApplication::activeModalWidget();
        QTimer::singleShot(0, [] { closeWhatIsStillOpen(); });
    });
    EXPECT_EQ(modalAfterTheEnd, nullptr);
    // Closing the windows is not enough: the calls that opened them have to unwind as well.
    EXPECT_EQ(returned, GetParam().opens.size());
    EXPECT_EQ(boxesAfterTheEnd, 0);
    EXPECT_EQ(saveQuestions, 1);
    EXPECT_NE(gb18030ToUtf8(folder.readBytes("note2.dat")).find("改过"), std::string::npos);
    EXPECT_EQ(programEnds, 1);
    EXPECT_TRUE(FormRegistry::loadedForms().empty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(tray.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Chains, EndWithFormsOpen,
    ::testing::Values(OpenFormsCase{"Settings", {openSettings}},
                      OpenFormsCase{"SettingsThenReminderSetup", {openSettings, openReminderSetup}},
                      OpenFormsCase{"SettingsThenReminderSetupThenSettings",
                                    {openSettings, openReminderSetup, cancelReminderSetup}},
                      OpenFormsCase{"AMessageOverTheSettings", {openSettings, typeALetterForTheHour}},
                      OpenFormsCase{"ANoticeAfterOkInTheSettings", {openSettings, okWhereTheNotesPlaceCannotBeWritten}}),
    [](const auto &info) { return std::string(info.param.name); });

// What still runs after the end, as the closed loops return to their callers, opens
// nothing again.
TEST_F(ExitTest, AfterTheEndNoFormLoadsAndNoMessageBoxOpens)
{
    Form1 &window = startOnNoteTwo('1');
    window.endOnRequest();
    ASSERT_EQ(programEnds, 1);
    window.reminderForms().loadForm5();
    // After the end the question yields No without reaching the presenter, so boxes.shown stays
    // empty.
    EXPECT_EQ(MsgBox::show(&window, QStringLiteral("问"), MsgBoxStyle::YesNoQuestion), No);
    EXPECT_TRUE(FormRegistry::loadedForms().empty());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(programEnds, 1);
}

TEST_F(ExitTest, AnEndRequestedDuringTheSplashShowsNoWindowAndNoIcon)
{
    writeNote(2, "原文");
    folder.writeBytes("config.dat", test::configRecords("00210"));
    // start() is not used because the form needs a changed splash time, so the files, the reset
    // and the form are set up by hand.
    ManagerServices slowStart = services();
    slowStart.splashSeconds = 20;  // the end comes long before
    // The ending state is not held by the form, so it is cleared before a new one is built.
    ProgramEnd::reset();
    form = std::make_unique<Form1>(slowStart);
    // Queued before load(), so it fires once the splash wait handles events.
    QTimer::singleShot(0, [this] { form->endOnRequest(); });
    QElapsedTimer loading;
    loading.start();
    form->load();
    EXPECT_LT(loading.elapsed(), 10'000) << "the end waited out the splash";
    EXPECT_EQ(programEnds, 1);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(tray.shown);
    EXPECT_EQ(form->reminderForms().form5(), nullptr);
    EXPECT_TRUE(FormRegistry::loadedForms().empty());
}

// `mayAsk` says whether a box may be shown, `allowed` is the reply given to the session, and
// `ended` tells whether the window was unloaded during the call.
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
    // One box per scripted answer: a silent request lists none and so must show none.
    EXPECT_EQ(boxes.shown.size(), c.answers.size());
}

struct QuestionsOpenCase {
    const char *name;
    bool unsaved;
    std::deque<MsgBoxAnswer> answers;  // to the user's own exit questions
    std::vector<QString> asked;
    bool allowed;  // the log-out that came during the first question
    bool ended;
};

void PrintTo(const QuestionsOpenCase &c, std::ostream *out)
{
    *out << c.name;
}

class LogOutDuringTheExitQuestions : public ExitTest, public ::testing::WithParamInterface<QuestionsOpenCase> {};

TEST_P(LogOutDuringTheExitQuestions, AsksNothingAgainAndLosesNothing)
{
    const QuestionsOpenCase &c = GetParam();
    Form1 &window = startOnNoteTwo('2');
    if (c.unsaved)
        window.Text1->setPlainText(QStringLiteral("改过"));
    std::deque<MsgBoxAnswer> answers = c.answers;
    // Empty until the first question, so the log-out is requested once. An empty value equals
    // neither bool, so a run in which no question came fails below.
    std::optional<bool> allowed;
    MsgBox::setPresenter([&](const MsgBoxRequest &request) {
        boxes.shown.push_back(request);
        if (!allowed)
            allowed = window.allowSessionEnd(true);
        // One answer is taken for every question, so a row needs as many answers as it has texts
        // in `asked`.
        const MsgBoxAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    });
    window.close();
    EXPECT_EQ(boxes.texts(), c.asked);
    EXPECT_EQ(allowed, c.allowed);
    EXPECT_EQ(!window.isLoaded(), c.ended);
    EXPECT_EQ(programEnds, c.ended ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LogOutDuringTheExitQuestions,
    ::testing::Values(
        // The log-out is let through: the warning's No cannot keep a program the session ends.
        QuestionsOpenCase{"DuringTheReminderWarning", false, {No}, {kReminderWarning}, true, true},
        // Unsaved text is not given up to a log-out that cannot ask; the user's answers decide.
        QuestionsOpenCase{"DuringTheSaveQuestion", true, {No, No}, {kSaveQuestionTwo, kReminderWarning}, false, false}),
    [](const auto &info) { return std::string(info.param.name); });

// Allowed and ended differ in the second row: a silent request with nothing unsaved is granted,
// but the window stays loaded.
INSTANTIATE_TEST_SUITE_P(
    Cases, SessionEnd,
    ::testing::Values(SessionCase{"SilentWithUnsavedTextRefuses", true, false, {}, false, false},
                      SessionCase{"SilentWithNothingUnsavedAllows", false, false, {}, true, false},
                      SessionCase{"AskedAndSavedEnds", true, true, {Yes}, true, true},
                      SessionCase{"AskedNothingUnsavedEnds", false, true, {}, true, true}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kivora::manager
