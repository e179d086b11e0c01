/*
 * Drives the main window through its menus, tree, buttons and signals and checks what the user
 * sees, what reaches the note and config files, and which outside actions are requested. Notes and
 * records that a start is to load are written before start() or startOnFiles(), because the window
 * reads them while it starts. Boxes, balloons, program starts and autostart entries land in
 * members of the fixture, where the tests compare them. The TrayActivation and SplashWait tests
 * need no main window: they check when and how tray clicks are passed on, and the splash wait
 * against times the test chooses.
 */
#include "core/formats/noteslot.h"
#include "core/time/clock.h"
#include "framework/formtimer.h"
#include "framework/label.h"
#include "framework/programinfo.h"
#include "manager/delay.h"
#include "manager/form2.h"
#include "manager/form4.h"
#include "manager/form5.h"
#include "manager/qttrayicon.h"
#include "tests/support/managertest.h"

#include <QAccessible>
#include <QAction>
#include <QMenuBar>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QLabel>
#include <QTreeWidget>
#include <QTimer>


namespace kivora::manager {
namespace {

using test::ManagerTest;

class Form1Test : public ManagerTest {
protected:
    // Finds the node by the number kept in its UserRole data and calls the click handler directly,
    // since setCurrentItem() alone is not a click. Notes 1 to 3 are nodes 2 to 4; node 5 opens the
    // settings and node 6 starts a program.
    void clickNode(int number)
    {
        QTreeWidgetItemIterator it(form->TreeView1);
        for (; *it; ++it) {
            if ((*it)->data(0, Qt::UserRole).toInt() == number) {
                form->TreeView1->setCurrentItem(*it);
                form->onTreeView1Click();
                return;
            }
        }
        // FAIL() returns only from this helper, so the calling test goes on; it is also why the
        // helper has to return void.
        FAIL() << "no node " << number;
    }
};

// One start: the config digits and what the window must show for them. The menu captions name what
// the next click does, so a hidden window carries the caption for showing it.
struct StartCase {
    const char *name;
    std::string records;  // records 1, 3, 4, 5, 6
    bool visible;
    const char *trayItem;
    const char *autorunItem;
    const char *editor;
    const char *status;
    int watchedSlot;  // 0: the reminder watch is stopped
};

void PrintTo(const StartCase &c, std::ostream *out)
{
    *out << c.name;
}

class StartFromRecords : public Form1Test, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartFromRecords, SetsWindowMenusEditorAndReminder)
{
    const StartCase &c = GetParam();
    // Only note 2 exists, so the rows that fall back to note 1 expect an empty editor.
    writeNote(2, "第二张便条");
    Form1 &window = start(c.records);

    EXPECT_EQ(window.isVisible(), c.visible);
    EXPECT_EQ(window.munsysfsorh->text(), QString::fromUtf8(c.trayItem));
    EXPECT_EQ(window.munautorun->text(), QString::fromUtf8(c.autorunItem));
    EXPECT_EQ(window.Text1->toPlainText(), QString::fromUtf8(c.editor));
    EXPECT_EQ(window.Label2->text(), QString::fromUtf8(c.status));
    EXPECT_EQ(watchedSlot(), c.watchedSlot);
    EXPECT_EQ(window.state().label3(), 0);
    // The welcome balloon is expected at a hidden start as well; the size is asserted because
    // index 0 is read next.
    ASSERT_EQ(tray.balloons.size(), 1u);
    EXPECT_EQ(tray.balloons[0].info, QStringLiteral("欢迎使用Kivora"));
    EXPECT_EQ(tray.balloons[0].tip, QStringLiteral("Kivora v2.2"));
    EXPECT_EQ(tray.balloons[0].timeoutMs, 10000);
}

// Read "01200" as record 1 = 0, no start at log-on; record 3 = 1, hidden; record 4 = 2, note 2;
// record 5 = 0, no reminder. In "x5090" record 3 is neither 0 nor 1, so the tray item keeps a
// third caption, and slot 9 is watched as it stands.
INSTANTIATE_TEST_SUITE_P(
    Records, StartFromRecords,
    ::testing::Values(
        StartCase{"HiddenOnNoteTwo", "01200", false, "显示窗体", "设定便条开机启动", "第二张便条", "便条二载入", 0},
        // Record 4 naming no note: note 1, as at a first start.
        StartCase{"ShownNoNoteArmedTwo", "10x20", true, "隐藏窗体", "取消便条开机启动", "", "便条一载入", 2},
        StartCase{"UnsetStateArmedDigitNine", "x5090", true, "显示窗体(&H)", "设定便条开机启动", "", "便条一载入", 9}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Form1Test, WithoutAnyFileItStartsShownOnAnEmptyNoteOne)
{
    Form1 &window = startOnFiles();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.Label2->text(), QStringLiteral("便条一载入"));
    EXPECT_EQ(window.editSlot(), 1);
    EXPECT_TRUE(window.Text1->toPlainText().isEmpty());
    EXPECT_EQ(watchedSlot(), 0);
    EXPECT_EQ(window.TreeView1->topLevelItemCount(), 3);
    EXPECT_EQ(window.TreeView1->topLevelItem(0)->childCount(), 3);
    // The tray menu is kept out of the menu bar; it is popped up from the icon.
    EXPECT_FALSE(window.menuBar->actions().contains(window.munsys->menuAction()));
    // Every node and the window carry their pictures.
    for (QTreeWidgetItemIterator node(window.TreeView1); *node; ++node)
        EXPECT_FALSE((*node)->icon(0).isNull()) << (*node)->text(0).toStdString();
    EXPECT_FALSE(window.windowIcon().isNull());
}

// A size no font can take is treated like a missing one: the editor keeps its size.
TEST_F(Form1Test, ASizeNoFontCanTakeLeavesTheEditorAtItsSize)
{
    // Taken from a start without a note file, this is the size that the refused values must leave
    // in place.
    const double designSize = startOnFiles().Text1->font().pointSizeF();
    // The limit lies between 1638, which is used, and 1639, which is not. Zero and negative sizes
    // are refused too, and so are numbers near or beyond the largest float, such as 1e39.
    const std::pair<std::string, double> cases[] = {
        {"0", designSize},   {"-12", designSize},  {"3.4e38", designSize}, {"1e39", designSize},
        {"1639", designSize}, {"340282350000000000000000000000000000000", designSize},
        {"1638", 1638.0},    {"10.5", 10.5}};
    for (const auto &[size, shown] : cases) {
        // The size is the fifth field of the record. The text is checked as well, because a
        // refused size must not cost the rest of the note.
        folder.writeBytes("note.dat", "\"s\",\"words\",0,\"\"," + size + ",#FALSE#,#FALSE#\r\n");
        Form1 &window = start("00100");
        EXPECT_EQ(window.Text1->font().pointSizeF(), shown) << size;
        EXPECT_EQ(window.Text1->toPlainText(), QStringLiteral("words"));
    }
}

TEST_F(Form1Test, TreeAndMenuLoadNotesAndSaveWritesNoteAndCurrentRecord)
{
    writeNote(1, "一号");
    writeNote(3, "三号");
    Form1 &window = start("00100");
    clickNode(4);
    EXPECT_EQ(window.Text1->toPlainText(), QStringLiteral("三号"));
    EXPECT_EQ(window.Label2->text(), QStringLiteral("便条三载入"));
    window.Text1->setPlainText(QStringLiteral("三号改过\n第二行"));
    // The save stamps the note with the clock's time, so the clock is set before it. The stamp
    // pads month and day with a zero but not the hour.
    clock.set(LocalDateTime{2026, 5, 24, 7, 56, 54, 0});
    window.munsave->trigger();

    EXPECT_EQ(window.Label2->text(), QStringLiteral("已保存"));
    // A screen reader reads the status line by its name, then its text, and hears the
    // text change as the window's description.
    QAccessibleInterface *statusLine = QAccessible::queryAccessibleInterface(window.Label2);
    EXPECT_EQ(statusLine->text(QAccessible::Name), QStringLiteral("状态"));
    EXPECT_EQ(statusLine->text(QAccessible::Description), QStringLiteral("已保存"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&window)->text(QAccessible::Description), QStringLiteral("已保存"));
    // The start had record 4 at 1; saving note 3 has to move it to 3.
    EXPECT_EQ(record(4), "[KVnum]=3");
    const std::string saved = gb18030ToUtf8(folder.readBytes("note3.dat"));
    EXPECT_NE(saved.find("05-24-2026 星期日 7:56:54"), std::string::npos) << saved;
    EXPECT_NE(saved.find("三号改过"), std::string::npos);

    window.munpaper1->trigger();  // nothing unsaved: loaded without a question
    EXPECT_EQ(window.Text1->toPlainText(), QStringLiteral("一号"));
    EXPECT_TRUE(boxes.shown.empty());
}

// A first start: note 1 is in the editor, and what is typed there is saved into it.
TEST_F(Form1Test, AtTheFirstStartTheTypedWordsAreSavedIntoNoteOne)
{
    Form1 &window = startOnFiles();
    window.Text1->setPlainText(QStringLiteral("第一句话"));
    ASSERT_TRUE(window.SaveNote());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(window.Label2->text(), QStringLiteral("已保存"));
    EXPECT_EQ(record(4), "[KVnum]=1");
    EXPECT_EQ(parseNoteRecord(gb18030ToUtf8(folder.readBytes("note.dat"))).record.noteText, "第一句话");
}

// Loading over unsaved words asks first; No keeps them, and the tree keeps pointing at
// the note they belong to.
TEST_F(Form1Test, LoadingOverUnsavedTextAsksFirst)
{
    writeNote(2, "二号");
    // Yes discards the typed words; No keeps the words and the slot. Loading the note already
    // shown asks too, because it replaces the words with what is on disk: here there is no file,
    // hence the empty editor in the last row.
    const struct {
        const char *name;
        bool byMenu;
        int slot;
        MsgBoxAnswer answer;
        const char *editor;
    } cases[] = {
        {"menu, same note, No", true, 1, MsgBoxAnswer::No, "打的字"},
        {"menu, other note, No", true, 2, MsgBoxAnswer::No, "打的字"},
        {"tree, other note, No", false, 2, MsgBoxAnswer::No, "打的字"},
        {"tree, other note, Yes", false, 2, MsgBoxAnswer::Yes, "二号"},
        {"menu, same note, Yes", true, 1, MsgBoxAnswer::Yes, ""},
    };
    for (const auto &c : cases) {
        Form1 &window = startOnFiles();
        window.Text1->setPlainText(QStringLiteral("打的字"));
        boxes.shown.clear();
        boxes.answers = {c.answer};
        // The menu counts its actions from 0 and the tree numbers its note nodes from 2, so slot 2
        // is action 1 but node 3.
        if (c.byMenu)
            window.munload->actions().at(c.slot - 1)->trigger();
        else
            clickNode(c.slot + 1);
        ASSERT_EQ(boxes.shown.size(), 1u) << c.name;
        EXPECT_EQ(boxes.shown[0].style, MsgBoxStyle::YesNoQuestion) << c.name;
        EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("便条一有未保存的修改。要载入便条%1吗？")
                                                       .arg(c.slot == 1 ? QStringLiteral("一") : QStringLiteral("二"))))
            << c.name << ": " << boxes.shown[0].text.toStdString();
        EXPECT_EQ(window.Text1->toPlainText(), QString::fromUtf8(c.editor)) << c.name;
        // The slot changes only together with the editor: to c.slot after Yes, otherwise it stays
        // on note 1, where the window started.
        const int shownSlot = c.answer == MsgBoxAnswer::Yes ? c.slot : 1;
        EXPECT_EQ(window.editSlot(), shownSlot) << c.name;
        // A tree click has already moved the selection, so after a No it must be back on the old
        // note's node. With slot 2 and No, the node is 2 again and not 3.
        if (!c.byMenu) {
            EXPECT_EQ(window.TreeView1->currentItem()->data(0, Qt::UserRole).toInt(), shownSlot + 1) << c.name;
        }
        // Neither answer saves: note 1 had no file before and must have none now.
        EXPECT_FALSE(folder.exists("note.dat")) << c.name;
    }
}

struct LoadCase {
    const char *name;
    bool byMenu;  // the "载入" menu item, else the tree node
    int slot;
    const char *text;
    const char *status;
};

void PrintTo(const LoadCase &c, std::ostream *out)
{
    *out << c.name;
}

class LoadCommands : public Form1Test, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadCommands, EachLoadsItsOwnNoteAndSavesBackToIt)
{
    const LoadCase &c = GetParam();
    // Three different texts, so a command that loaded a neighbouring note would be noticed.
    writeNote(1, "一号");
    writeNote(2, "二号");
    writeNote(3, "三号");
    Form1 &window = start("00000");
    if (c.byMenu)
        window.munload->actions().at(c.slot - 1)->trigger();
    else
        clickNode(c.slot + 1);
    EXPECT_EQ(window.Text1->toPlainText(), QString::fromUtf8(c.text));
    EXPECT_EQ(window.Label2->text(), QString::fromUtf8(c.status));
    window.Text1->setPlainText(QStringLiteral("改过"));
    ASSERT_TRUE(window.SaveNote());
    // The save must go to the note that was loaded, not to the one the window started on; record 4
    // and the file both show which it was.
    EXPECT_EQ(record(4), "[KVnum]=" + std::to_string(c.slot));
    EXPECT_NE(gb18030ToUtf8(folder.readBytes(noteFileName(c.slot))).find("改过"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(NodesAndMenu, LoadCommands,
                         ::testing::Values(LoadCase{"NodeOne", false, 1, "一号", "便条一载入"},
                                           LoadCase{"NodeTwo", false, 2, "二号", "便条二载入"},
                                           LoadCase{"NodeThree", false, 3, "三号", "便条三载入"},
                                           LoadCase{"MenuOne", true, 1, "一号", "便条一载入"},
                                           LoadCase{"MenuTwo", true, 2, "二号", "便条二载入"},
                                           LoadCase{"MenuThree", true, 3, "三号", "便条三载入"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Form1Test, AFailedSaveSaysWhyAndNeverSaysSaved)
{
    writeNote(2, "原文");
    Form1 &window = start("00200");
    std::filesystem::remove(folder / "note2.dat");
    std::filesystem::create_directory(folder / "note2.dat");  // the note's place is taken
    window.Text1->setPlainText(QStringLiteral("新写的字"));
    EXPECT_FALSE(window.SaveNote());
    // The label may keep an earlier status; the rule is only that it must not claim a save.
    EXPECT_NE(window.Label2->text(), QStringLiteral("已保存"));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("便条没有保存")));
    EXPECT_EQ(window.Text1->toPlainText(), QStringLiteral("新写的字"));
}

TEST_F(Form1Test, CancelledColourAndFontDialogsChangeNothing)
{
    writeNote(1, "便条");
    Form1 &window = start("00100");
    // Neither dialog has an answer set yet, which stands for the user cancelling both.
    const NoteRecord before = window.currentNote();
    const QFont editorFont = window.Text1->font();
    window.muncolour->trigger();
    window.munfont->trigger();
    EXPECT_EQ(window.currentNote(), before);
    EXPECT_EQ(window.Text1->font(), editorFont);
    // One entry shows that the colour dialog really was opened; without it, an unchanged note
    // would prove nothing.
    ASSERT_EQ(presetColours.size(), 1u);
    EXPECT_EQ(presetColours[0], QColor(255, 224, 192));

    // With answers set, the same two commands now take effect.
    colourAnswer = QColor(0x10, 0x20, 0x30);
    QFont chosen(QStringLiteral("WenQuanYi Micro Hei"));
    chosen.setPointSizeF(14);
    chosen.setBold(true);
    fontAnswer = chosen;
    window.muncolour->trigger();
    window.munfont->trigger();
    // The colour is stored with red in the lowest byte, then green, then blue: 16 + 8192 + 3145728
    // = 3153936.
    EXPECT_EQ(window.currentNote().backColor, 0x10 + 256 * 0x20 + 65536 * 0x30);
    EXPECT_EQ(window.currentNote().fontSize, 14.0f);
    EXPECT_TRUE(window.currentNote().fontBold);
    EXPECT_FALSE(window.currentNote().fontItalic);
    EXPECT_EQ(window.Text1->font().pointSizeF(), 14.0);
}

TEST_F(Form1Test, TheFontAndColourChosenReachTheSavedFile)
{
    writeNote(1, "便条");
    Form1 &window = start("00100");
    colourAnswer = QColor(0x10, 0x20, 0x30);
    // Built on the editor's own font, so only size and style are changed here.
    QFont chosen = window.Text1->font();
    chosen.setPointSizeF(15);
    chosen.setBold(true);
    chosen.setItalic(true);
    fontAnswer = chosen;
    window.muncolour->trigger();
    window.munfont->trigger();
    ASSERT_TRUE(window.SaveNote());

    // Read back from the file through the parser and not from the window, so the choices are
    // checked after the whole way to disk.
    const NoteRecord saved = parseNoteRecord(gb18030ToUtf8(folder.readBytes("note.dat"))).record;
    EXPECT_EQ(saved.backColor, 0x10 + 256 * 0x20 + 65536 * 0x30);
    EXPECT_EQ(saved.fontSize, 15.0f);
    EXPECT_TRUE(saved.fontBold);
    EXPECT_TRUE(saved.fontItalic);
    EXPECT_EQ(QString::fromStdString(saved.fontName), window.Text1->font().family());
}

TEST_F(Form1Test, ANoteWithoutAFileIsSavedAtTheSizeItIsShownAt)
{
    Form1 &window = start("00200");  // note2.dat never existed
    window.Text1->setPlainText(QStringLiteral("新便条"));
    ASSERT_TRUE(window.SaveNote());
    const NoteRecord saved = parseNoteRecord(gb18030ToUtf8(folder.readBytes("note2.dat"))).record;
    EXPECT_GT(saved.fontSize, 0.0f);
    // The record holds a float and the widget a double, so the shown size is narrowed before the
    // two are compared.
    EXPECT_EQ(saved.fontSize, static_cast<float>(window.Text1->font().pointSizeF()));
}

TEST_F(Form1Test, EnterAndSpaceOnATreeNodeActAsAClick)
{
    writeNote(2, "二号");
    writeNote(3, "三号");
    Form1 &window = start("00000");
    const QTreeWidgetItem *root = window.TreeView1->topLevelItem(0);
    // Children 1 and 2 of the root are notes 2 and 3. The keys alternate between them, so after
    // the first press each one has to change the loaded note: 2, then 3, then 2 again.
    const std::pair<Qt::Key, int> keys[] = {{Qt::Key_Return, 1}, {Qt::Key_Space, 2}, {Qt::Key_Enter, 1}};
    for (const auto &[key, child] : keys) {
        window.TreeView1->setCurrentItem(root->child(child));
        QTest::keyClick(window.TreeView1, key);
        EXPECT_EQ(window.editSlot(), child + 1) << key;
        EXPECT_EQ(window.Text1->toPlainText(), child == 1 ? QStringLiteral("二号") : QStringLiteral("三号")) << key;
    }
    // The third top-level node is a command and not a note, so the key must start its program just
    // as a click would.
    window.TreeView1->setCurrentItem(window.TreeView1->topLevelItem(2));  // "查看便条"
    QTest::keyClick(window.TreeView1, Qt::Key_Return);
    EXPECT_EQ(starter.calls.size(), 1u);
}

TEST_F(Form1Test, TabLeavesTheEditorAndCtrlTabTypesATab)
{
    Form1 &window = start("00000");
    window.activateWindow();
    // Focus can only be checked in an active window, so the test stops here if this one never
    // becomes active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.Text1->setFocus();
    ASSERT_TRUE(window.Text1->hasFocus());
    // Ctrl+Tab must reach the text as a tab character and keep the focus; the bare Tab after it
    // moves the focus on and leaves the text as it was.
    QTest::keyClick(window.Text1, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(window.Text1->toPlainText(), QStringLiteral("\t"));
    EXPECT_TRUE(window.Text1->hasFocus());
    QTest::keyClick(window.Text1, Qt::Key_Tab);
    EXPECT_EQ(window.Text1->toPlainText(), QStringLiteral("\t"));
    EXPECT_FALSE(window.Text1->hasFocus());
}

TEST_F(Form1Test, ClockShowsTheTimeAndTheDateUnderThePointer)
{
    Form1 &window = start("00000");
    clock.set(LocalDateTime{2009, 5, 24, 9, 5, 7, 0});
    // Firing the timer by hand avoids waiting for it; the label then takes the fake clock's time,
    // with no leading zero on the hour.
    Q_EMIT window.Timer1->timer();
    EXPECT_EQ(window.Label1->text(), QStringLiteral("9:05:07"));
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(window.Label1);
    EXPECT_EQ(reader->text(QAccessible::Name), QStringLiteral("时钟"));
    EXPECT_EQ(reader->text(QAccessible::Description), QStringLiteral("9:05:07"));
    Q_EMIT window.Label1->mouseMoved();
    EXPECT_EQ(window.Label1->text(), QStringLiteral("05-24-2009 星期日"));
    // The description has to follow the label from time to date; a reader would otherwise go on
    // announcing the old text.
    EXPECT_EQ(reader->text(QAccessible::Description), QStringLiteral("05-24-2009 星期日"));
}

// The header is hidden, but a screen reader still names the column by it ("1" unnamed).
TEST_F(Form1Test, TheTreesColumnHasAName)
{
    Form1 &window = start("00000");
    QAccessibleInterface *tree = QAccessible::queryAccessibleInterface(window.TreeView1);
    QStringList headers;
    // The tree's accessible children are not all headers, so they are filtered by role. Comparing
    // the whole list also shows that there is exactly one column header.
    for (int i = 0; i < tree->childCount(); ++i) {
        if (QAccessibleInterface *child = tree->child(i); child && child->role() == QAccessible::ColumnHeader)
            headers << child->text(QAccessible::Name);
    }
    EXPECT_EQ(headers, QStringList{QStringLiteral("便条与功能")});
}

TEST_F(Form1Test, CommandsStartTheirProgramsWithPathsAsSingleArguments)
{
    // Both files must exist, or the two commands would report them missing instead of starting a
    // viewer.
    folder.writeBytes("kvhelp.chm", "ITSF");
    folder.writeBytes("readme.txt", "Kivora");
    Form1 &window = start("00000");
    clickNode(6);
    window.munpaper->trigger();
    window.munhelp->trigger();
    window.munrm->trigger();
    ASSERT_EQ(starter.calls.size(), 4u);
    const QString kv2 = fromFilesystemPath(programFile(folder.path(), "kv2"));
    // Calls are recorded in the order made: 0 and 1 are the tree node and the menu item for the
    // same program, 2 is the help and 3 the read-me.
    EXPECT_EQ(starter.calls[0], (ProgramCall{kv2, {}}));
    EXPECT_EQ(starter.calls[1], starter.calls[0]);
    // A list of one element: the path is handed over whole, so a blank in it cannot split it into
    // two arguments.
    EXPECT_EQ(starter.calls[2].arguments, QStringList{fromFilesystemPath(folder / "kvhelp.chm")});
    EXPECT_EQ(starter.calls[3].arguments, QStringList{fromFilesystemPath(folder / "readme.txt")});

    window.munsysopenCD->trigger();
    window.munsyscloseCD->trigger();
    EXPECT_EQ(cdTray.calls, (std::vector<std::string>{"open", "close"}));
}

TEST_F(Form1Test, HelpAndReadMeSayWhyTheyCannotBeOpened)
{
    struct Case {
        const char *name;
        // A pointer to the action member, so that one loop can trigger either command on the
        // window.
        QAction *Form1::*command;
        const char *file;
        bool fileThere;
        bool viewerStarts;
        const char *message;  // empty: none
    };
    const Case cases[] = {
        {"help opens", &Form1::munhelp, "kvhelp.chm", true, true, ""},
        {"help file missing", &Form1::munhelp, "kvhelp.chm", false, true, "找不到帮助文件kvhelp.chm"},
        {"no help viewer", &Form1::munhelp, "kvhelp.chm", true, false, "无法打开帮助文件kvhelp.chm：没有找到可以显示它的程序"},
        {"read-me opens", &Form1::munrm, "readme.txt", true, true, ""},
        {"read-me missing", &Form1::munrm, "readme.txt", false, true, "找不到自述文档readme.txt"},
        {"no text viewer", &Form1::munrm, "readme.txt", true, false, "无法打开自述文档readme.txt：没有找到可以显示它的程序"},
    };
    Form1 &window = start("00000");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Takes away what an earlier pass left, so each row decides for itself whether the file is
        // there. Removing a missing file is no error.
        std::filesystem::remove(folder / c.file);
        if (c.fileThere)
            folder.writeBytes(c.file, "x");
        starter.fails = !c.viewerStarts;
        starter.calls.clear();
        boxes.shown.clear();
        (window.*c.command)->trigger();
        // A start that fails is recorded as well, so the count depends on the file alone: one
        // attempt if it is there, none if it is missing.
        EXPECT_EQ(starter.calls.size(), c.fileThere ? 1u : 0u);
        // An empty message means the command must stay silent. The streamed text is evaluated only
        // on failure, when the list does have a first entry.
        if (*c.message == '\0') {
            EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text.toStdString();
            continue;
        }
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_TRUE(boxes.shown[0].text.startsWith(QString::fromUtf8(c.message))) << boxes.shown[0].text.toStdString();
        EXPECT_EQ(boxes.shown[0].title, QStringLiteral("注意"));
    }
}

TEST_F(Form1Test, OpeningAMenuDescribesItInTheStatusLine)
{
    Form1 &window = start("00000");
    const std::pair<QMenu *, QString> menus[] = {
        {window.munfile, QStringLiteral("包含对便条内容的管理")},
        {window.munconfig, QStringLiteral("包含对程序各种设置的命令")},
        {window.muna, QStringLiteral("包含显示帮助的命令")}};
    for (const auto &[menu, text] : menus) {
        // Emitting the signal runs the handler without a popup being opened.
        Q_EMIT menu->aboutToShow();
        EXPECT_EQ(window.Label2->text(), text);
    }
    // Mouse events of a QPlainTextEdit arrive at its viewport, so the click is sent there and not
    // to the widget.
    QTest::mouseClick(window.Text1->viewport(), Qt::LeftButton);
    EXPECT_EQ(window.Label2->text(), QStringLiteral("就绪"));
}

TEST_F(Form1Test, SettingsStopTheReminderWatchWhileTheDialogIsOpen)
{
    Form1 &window = start("00020");
    ASSERT_EQ(watchedSlot(), 2);
    // Starts at -1, which is no slot, so that a callback that never ran is told apart from a
    // stopped watch, which reads 0.
    int slotWhileOpen = -1;
    // Queued before the click because clickNode(5) blocks until the dialog closes; the click on
    // Command3 in here is what lets it return.
    QTimer::singleShot(0, [&] {
        slotWhileOpen = watchedSlot();
        window.reminderForms().form4()->Command3->click();
    });
    clickNode(5);
    EXPECT_EQ(slotWhileOpen, 0);
    EXPECT_EQ(watchedSlot(), 2);  // Cancel with record 5 armed reloads it
}

// `message` is the value that the tray icon sends with its callback signal.
struct TrayCase {
    const char *name;
    int message;
    bool popsUp;
};

void PrintTo(const TrayCase &c, std::ostream *out)
{
    *out << c.name;
}

class TrayCallback : public Form1Test, public ::testing::WithParamInterface<TrayCase> {};

TEST_P(TrayCallback, ReleasesOfEitherButtonPopUpTheTrayMenu)
{
    Form1 &window = start("00000");
    Q_EMIT tray.callback(GetParam().message);
    EXPECT_EQ(popUps.size(), GetParam().popsUp ? 1u : 0u);
    if (!popUps.empty()) {
        EXPECT_EQ(popUps[0], window.munsys);
    }
}

INSTANTIATE_TEST_SUITE_P(Messages, TrayCallback,
                         ::testing::Values(TrayCase{"LeftUp", 0x202, true}, TrayCase{"RightUp", 0x205, true},
                                           TrayCase{"DoubleClick", 0x203, false}, TrayCase{"Move", 0x200, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// Qt tells an activation inside the icon window's own mouse event; a menu run there whose
// exit removes the icon pulls that window from under the event.
TEST(TrayActivation, TheCallbackRunsOnlyAfterTheIconsOwnEvent)
{
    QtTrayIcon icon{QIcon()};
    std::vector<int> messages;
    // Connected directly and without a context object, so a delay in the delivery can only come
    // from the icon itself.
    QObject::connect(&icon, &TrayIcon::callback, [&](int message) { messages.push_back(message); });
    // The real QSystemTrayIcon is a child of the wrapper; emitting its signal stands for a click
    // by the user.
    auto *qtIcon = icon.findChild<QSystemTrayIcon *>();
    ASSERT_NE(qtIcon, nullptr);
    Q_EMIT qtIcon->activated(QSystemTrayIcon::Context);
    // Nothing may arrive during the emit itself. QTRY_COMPARE then runs the event loop until the
    // message has come.
    EXPECT_TRUE(messages.empty());
    QTRY_COMPARE(messages.size(), 1u);
    EXPECT_EQ(messages[0], 0x205);
}

TEST(TrayActivation, QtReasonsMapOntoTheIconsMouseMessages)
{
    EXPECT_EQ(trayMouseMessageOf(QSystemTrayIcon::Trigger), 0x202);
    EXPECT_EQ(trayMouseMessageOf(QSystemTrayIcon::Context), 0x205);
    EXPECT_EQ(trayMouseMessageOf(QSystemTrayIcon::DoubleClick), 0x203);
    // A reason that matches none of the handled mouse actions gives 0.
    EXPECT_EQ(trayMouseMessageOf(QSystemTrayIcon::Unknown), 0);
}

TEST_F(Form1Test, HideAndShowFollowTheTrayItemsCaption)
{
    Form1 &window = start("00000");
    window.munsysfsorh->trigger();  // shown: hides with the balloon
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.munsysfsorh->text(), QStringLiteral("显示窗体"));
    // The newest balloon is the notice about hiding. The one before it is the welcome from the
    // start, hence the total of 2 further down.
    EXPECT_EQ(tray.balloons.back().info, QStringLiteral("主窗体已隐藏 可选择托盘图标菜单显示窗体命令还原"));
    window.munfsorh->trigger();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.munsysfsorh->text(), QStringLiteral("隐藏窗体"));
    EXPECT_EQ(tray.balloons.size(), 2u);  // showing again shows no balloon
    // The window's own menu item carries an access key, while the tray item has the bare caption.
    EXPECT_EQ(window.munfsorh->text(), QStringLiteral("隐藏窗体(&H)"));
}

TEST_F(Form1Test, AnUnsetStateBlocksTheToggleUntilTheHideButton)
{
    // Record 3 is 5, neither shown nor hidden, and the toggle does nothing in that state. Command3
    // hides the window regardless and thereby sets a known state, from which the toggle works
    // again.
    Form1 &window = start("05000");
    window.munsysfsorh->trigger();
    EXPECT_TRUE(window.isVisible());
    window.Command3->click();
    EXPECT_FALSE(window.isVisible());
    window.munsysfsorh->trigger();
    EXPECT_TRUE(window.isVisible());
}

TEST_F(Form1Test, WithoutANotificationAreaTheWindowMinimisesInsteadOfHiding)
{
    // Without a notification area a hidden window would have no icon to bring it back, so hiding
    // must leave it visible to Qt. The tray caption still offers to show it, and using it ends the
    // minimised state.
    tray.host = false;
    Form1 &window = start("01000");  // start hidden
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isMinimized());
    EXPECT_EQ(window.munsysfsorh->text(), QStringLiteral("显示窗体"));
    window.munsysfsorh->trigger();
    EXPECT_FALSE(window.isMinimized());
    window.Command3->click();
    EXPECT_TRUE(window.isVisible());
}

TEST_F(Form1Test, ANotificationAreaThatComesLateTakesTheIconAndTheWaitingWindow)
{
    tray.host = false;
    Form1 &window = start("01000");
    ASSERT_TRUE(window.isMinimized());
    // The area appears only after the start, so the program has to notice it by itself while QTRY
    // runs the event loop. Ten seconds is the limit and not the expected wait.
    tray.host = true;
    QTRY_COMPARE_WITH_TIMEOUT(tray.balloons.size(), 2u, 10000);  // added again where it can now be seen
    EXPECT_FALSE(window.isVisible());      // hidden to the tray, as it was to start
}

TEST_F(Form1Test, ASecondStartBringsTheHiddenWindowBack)
{
    Form1 &window = start("01000");
    window.bringToFront();
    EXPECT_TRUE(window.isVisible());
    // The caption has to follow, so that the next use of the item hides the window again.
    EXPECT_EQ(window.munsysfsorh->text(), QStringLiteral("隐藏窗体"));
}

TEST_F(Form1Test, AboutBoxClosesOnlyByItsButtonAndDisablesTheWindowMeanwhile)
{
    Form1 &window = start("00000");
    window.munsysap->trigger();
    // trigger() returns while the box is still open, so the test can go on; meanwhile the main
    // window is kept disabled.
    Form2 *box = window.aboutBox();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->Image1->pixmap().isNull());  // the program's picture
    EXPECT_FALSE(window.isEnabled());
    // The request is refused and the box stays loaded. Only Command1 below closes it, and that
    // also enables the main window again.
    box->close();  // what Alt+F4 asks
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->isLoaded());
    EXPECT_EQ(box->windowFlags() & Qt::WindowCloseButtonHint, Qt::WindowFlags());
    box->Command1->click();
    EXPECT_TRUE(window.isEnabled());
    EXPECT_FALSE(box->isLoaded());
}

TEST_F(Form1Test, LogOnToggleFollowsRecordOneAndOnlyClaimsWhatWorked)
{
    Form1 &window = start("00000");
    // The first trigger turns the start at log-on on and the second turns it off. Autostart entry,
    // caption and record 1 have to move together both times.
    window.munautorun->trigger();
    EXPECT_EQ(autostart.entries.at("Quillary2"), programFile(folder.path(), "kv2"));
    EXPECT_EQ(window.munautorun->text(), QStringLiteral("取消便条开机启动"));
    EXPECT_EQ(record(1), "[kvrun]=1");
    window.munautorun->trigger();
    EXPECT_EQ(autostart.entries.count("Quillary2"), 0u);
    EXPECT_EQ(window.munautorun->text(), QStringLiteral("设定便条开机启动"));
    EXPECT_EQ(record(1), "[kvrun]=0");
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("已设为开机启动"));
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("注意"));
    EXPECT_EQ(boxes.shown[1].text, QStringLiteral("已取消开机启动"));

    // The change is now refused, so caption and record stay at off and the box reports the failure
    // instead of success.
    autostart.refuse = true;
    window.munautorun->trigger();
    EXPECT_EQ(window.munautorun->text(), QStringLiteral("设定便条开机启动"));
    EXPECT_EQ(record(1), "[kvrun]=0");
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_TRUE(boxes.shown[2].text.startsWith(QStringLiteral("没能设为开机启动")));
}

TEST_F(Form1Test, ARefusedLogOnRemovalLeavesRecordAndCaptionOn)
{
    // Entry and record both begin as on; after a refused removal they must still agree, or the
    // caption would claim something that did not happen.
    autostart.entries["Quillary2"] = programFile(folder.path(), "kv2");
    autostart.refuse = true;
    Form1 &window = start("10000");
    ASSERT_EQ(window.munautorun->text(), QStringLiteral("取消便条开机启动"));
    window.munautorun->trigger();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("没能取消开机启动")));
    EXPECT_EQ(autostart.entries.count("Quillary2"), 1u);
    EXPECT_EQ(record(1), "[kvrun]=1");
    EXPECT_EQ(window.munautorun->text(), QStringLiteral("取消便条开机启动"));

    autostart.refuse = false;  // the next try removes it
    window.munautorun->trigger();
    EXPECT_EQ(autostart.entries.count("Quillary2"), 0u);
    EXPECT_EQ(record(1), "[kvrun]=0");
    EXPECT_EQ(window.munautorun->text(), QStringLiteral("设定便条开机启动"));
}

TEST_F(Form1Test, ALogOnRecordThatIsNeitherDigitIsRewrittenFromTheRememberedState)
{
    // Index 8 is the digit of record 1, since "[kvrun]=" before it takes up indexes 0 to 7. The
    // blank makes the record neither 0 nor 1.
    folder.writeBytes("config.dat", test::configRecords("00000").replace(8, 1, " "));
    Form1 &window = startOnFiles();
    // With no valid digit to toggle, the command only writes the record anew: nothing is
    // registered and no box claims a change.
    window.munautorun->trigger();
    EXPECT_TRUE(autostart.entries.empty());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(record(1), "[kvrun]=0");
}

TEST(SplashWait, EndsOnlyAfterStrictlyMoreThanItsTimeAcrossMidnight)
{
    // The arguments are the start and the present, both in seconds since midnight, then the time
    // to wait. Exactly 3 seconds is not yet over.
    EXPECT_FALSE(waitIsOver(100.0, 103.0, 3.0));
    EXPECT_TRUE(waitIsOver(100.0, 103.001, 3.0));
    // The present lies below the start, so a day of 86400 s is added: 86400 + 0.5 - 86398.5 = 2.0.
    EXPECT_FALSE(waitIsOver(86398.5, 0.5, 3.0));   // 2 s, across midnight
    EXPECT_TRUE(waitIsOver(86398.5, 1.6, 3.0));    // 3.1 s, across midnight
    // Late in the day but not past midnight: only 0.5 s has gone by.
    EXPECT_FALSE(waitIsOver(86398.5, 86399.0, 3.0));
}

// A clock that stands still between the steps the test makes, counting how often it is read.
class SteppedClock final : public Clock {
public:
    LocalDateTime now() const override
    {
        ++reads;
        return moment;
    }
    LocalDateTime moment;
    // Mutable because now() is const and still has to count its calls.
    mutable int reads = 0;
};

TEST(SplashWait, SleepsBetweenEventsAndEndsOnTheClockNotBefore)
{
    SteppedClock clock;
    clock.moment.hour = 12;
    int ticks = 0;
    QTimer ticker;  // each event moves the clock an eighth of a second on
    // The timer can fire only while delay() handles events, so a wait that blocked them would
    // never see the clock move.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        ++ticks;
        // Five steps reach 625, so the field stays below 1000 and needs no carry into the seconds.
        clock.moment.millisecond += 125;
    });
    ticker.start(5);
    // Steps come about 5 ms apart in real time but count as 125 ms each on the clock: the fourth
    // makes exactly 0.5 s, the fifth 0.625 s. A wait measured in real time would let far more than
    // five ticks pass.
    delay(0.5f, clock);
    // 0.5 s is over only when strictly more has passed: after the fifth step.
    EXPECT_EQ(ticks, 5);
    // Polling the clock would read it thousands of times between two events.
    EXPECT_LE(clock.reads, 3 * ticks + 3) << "the wait looks at the clock without an event";
}

}  // namespace
}  // namespace kivora::manager
