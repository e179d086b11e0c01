/*
 * Drives the framework's controls by code, by simulated mouse and keys and through the
 * accessibility interface, then compares the events raised and the state left behind. Message
 * boxes are checked twice: built without being shown, and as a real modal box that a timer answers
 * while the call waits. The mouse and keyboard tests for labels first wait until their window is
 * exposed or active, since input sent earlier could be lost.
 */
#include "framework/checkbox.h"
#include "framework/describedlabel.h"
#include "framework/dropdownlist.h"
#include "framework/label.h"
#include "framework/msgbox.h"
#include "framework/optionbutton.h"
#include "framework/programinfo.h"

#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>
#include <QWindow>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace kivora {
namespace {

TEST(CodeRaisedEvents, CheckBoxValueRaisesClickWhenItChanges)
{
    CheckBox box;
    int clicks = 0;
    QObject::connect(&box, &CheckBox::clickEvent, [&] { ++clicks; });
    box.setValue(1);
    box.setValue(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(box.value(), 1);
    box.setValue(0);
    EXPECT_EQ(clicks, 2);
    box.show();
    // Aims near the left edge at half height; with no point given, mouseClick would go to the
    // widget's centre. The box was at 0, so this third change brings the count to 3 and the value
    // back to 1.
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(5, box.height() / 2));
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(box.value(), 1);
}

TEST(CodeRaisedEvents, OptionButtonRaisesClickWhenCodeSelectsIt)
{
    QWidget group;
    auto *first = new OptionButton(QStringLiteral("a"), &group);
    auto *second = new OptionButton(QStringLiteral("b"), &group);
    int firstClicks = 0;
    int secondClicks = 0;
    QObject::connect(first, &OptionButton::clickEvent, [&] { ++firstClicks; });
    QObject::connect(second, &OptionButton::clickEvent, [&] { ++secondClicks; });
    first->setValue(true);
    first->setValue(true);
    // Selecting the second button clears the first, which raises no click for the first: its count
    // stays at the 1 from its own selection, the repeated setValue(true) having added nothing.
    second->setValue(true);
    EXPECT_EQ(firstClicks, 1);
    EXPECT_EQ(secondClicks, 1);
    EXPECT_FALSE(first->value());  // auto-exclusive within its container
}

TEST(CodeRaisedEvents, DropDownListIndexSetInCodeAlwaysRaisesClick)
{
    DropDownList list;
    list.addItems({QStringLiteral("一"), QStringLiteral("二")});
    int clicks = 0;
    QObject::connect(&list, &DropDownList::clickEvent, [&] { ++clicks; });
    list.setListIndex(1);
    // Unlike the check box and the option button, the list raises a click even when the index
    // stays the same, so two calls with 1 give two clicks.
    list.setListIndex(1);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(list.listIndex(), 1);
}

TEST(MsgBoxStyles, IconsButtonsAndTitleFollowTheStyle)
{
    ProgramInfo::setTitle(QStringLiteral("kv2"));
    struct Case {
        MsgBoxStyle style;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
    };
    const Case cases[] = {
        {MsgBoxStyle::Ok, QMessageBox::NoIcon, QMessageBox::Ok},
        {MsgBoxStyle::OkInformation, QMessageBox::Information, QMessageBox::Ok},
        {MsgBoxStyle::OkWarning, QMessageBox::Warning, QMessageBox::Ok},
        {MsgBoxStyle::YesNoQuestion, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No},
    };
    for (const Case &c : cases) {
        // The empty third argument leaves the title to the program's own, set above as "kv2". A
        // title that is given takes precedence, as the last check shows.
        auto box = MsgBox::build(nullptr, MsgBox::request(QStringLiteral("text"), c.style, {}));
        EXPECT_EQ(box->icon(), c.icon) << static_cast<int>(c.style);
        EXPECT_EQ(box->standardButtons(), c.buttons) << static_cast<int>(c.style);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("kv2"));
    }
    EXPECT_EQ(MsgBox::request({}, MsgBoxStyle::Ok, QStringLiteral("注意")).title, QStringLiteral("注意"));
}

// Answers the next message box that opens with the given button, once it is up.
void answerTheBoxWith(QMessageBox::StandardButton button, QString *seenText)
{
    // Must be called before the box opens, because showing it blocks the caller; the timer then
    // fires inside the box's own event loop. If no modal message box is up yet, it tries again 20
    // ms later. The text is read before the click, which closes the box, and seenText must stay
    // alive until then.
    QTimer::singleShot(20, [button, seenText] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return answerTheBoxWith(button, seenText);
        *seenText = box->windowTitle() + QLatin1Char('|') + box->text();
        box->button(button)->click();
    });
}

TEST(MsgBoxStyles, YesNoAnswersComeBackFromARealBox)
{
    // An empty presenter makes show open a real QMessageBox, which answerTheBoxWith can find as
    // the active modal widget.
    MsgBox::setPresenter({});
    for (const auto &[button, answer] : {std::pair{QMessageBox::Yes, MsgBoxAnswer::Yes},
                                         std::pair{QMessageBox::No, MsgBoxAnswer::No}}) {
        QString seen;
        answerTheBoxWith(button, &seen);
        EXPECT_EQ(MsgBox::show(nullptr, QStringLiteral("保存吗?"), MsgBoxStyle::YesNoQuestion, QStringLiteral("提示")),
                  answer);
        EXPECT_EQ(seen, QStringLiteral("提示|保存吗?"));
    }
}

TEST(Labels, ClickIsALeftPressAndReleaseOverTheLabel)
{
    QWidget window;
    window.resize(200, 100);
    auto *label = new Label(QStringLiteral("关闭"), &window);
    label->setGeometry(10, 10, 40, 15);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    int clicks = 0;
    int doubleClicks = 0;
    QObject::connect(label, &Label::clickEvent, [&] { ++clicks; });
    QObject::connect(label, &Label::dblClickEvent, [&] { ++doubleClicks; });
    // Events go to the window's surface, not to the label, so Qt picks the receiving widget by
    // position as it does for a real mouse. The label covers x 10 to 49 and y 10 to 24, so (20,
    // 15) is over it and (150, 80) is not.
    QWindow *surface = window.windowHandle();
    const QPoint over(20, 15);
    const QPoint away(150, 80);
    struct Case {
        const char *name;
        std::function<void()> act;
        int clicks;
        int doubleClicks;
    };
    // A double click counts as one click and one double click: the second press raises
    // dblClickEvent, and its release adds no further clickEvent.
    const Case cases[] = {
        {"left click", [&] { QTest::mouseClick(surface, Qt::LeftButton, {}, over); }, 1, 0},
        {"right click", [&] { QTest::mouseClick(surface, Qt::RightButton, {}, over); }, 0, 0},
        {"released elsewhere", [&] {
             QTest::mousePress(surface, Qt::LeftButton, {}, over);
             QTest::mouseRelease(surface, Qt::LeftButton, {}, away);
         }, 0, 0},
        {"double click", [&] { QTest::mouseDClick(surface, Qt::LeftButton, {}, over); }, 1, 1},
    };
    for (const Case &c : cases) {
        clicks = doubleClicks = 0;
        // A press soon after the previous case's would be taken as the second half of a double
        // click.
        QTest::qWait(QApplication::doubleClickInterval() + 50);  // each case starts afresh
        c.act();
        EXPECT_EQ(clicks, c.clicks) << c.name;
        EXPECT_EQ(doubleClicks, c.doubleClicks) << c.name;
    }
}

// The window shown and active, so that keys reach it.
bool shownActive(QWidget &window)
{
    window.show();
    window.activateWindow();
    // Activation is only a request to the window system, so the result has to be awaited; callers
    // assert it before they send keys.
    return QTest::qWaitForWindowActive(&window);
}

TEST(Labels, AButtonLabelTakesTabAndClicksOnSpaceOrEnter)
{
    QWidget window;
    window.resize(200, 100);
    auto *first = new QPushButton(QStringLiteral("前"), &window);
    auto *label = new Label(QStringLiteral("1"), &window);
    label->setGeometry(10, 50, 40, 15);
    label->actAsButton();
    ASSERT_TRUE(shownActive(window));
    int clicks = 0;
    QObject::connect(label, &Label::clickEvent, [&] { ++clicks; });

    // Until a first Tab it lays its caption out as a plain label does, with no text
    // document of its own (the note window's start pays for none); a screen reader
    // already hears that it takes the focus.
    EXPECT_TRUE(label->findChildren<QTextDocument *>().isEmpty());
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(label)->state().focusable);

    // A mouse click leaves the focus where it was; Tab brings it.
    first->setFocus();
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(first->hasFocus());
    // Focus follows the order of creation here, so Tab goes from the push button to the label.
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_TRUE(label->hasFocus());

    // Key_Return is the main key and Key_Enter the keypad's, so both are tried. Space with Ctrl
    // held must not click, which shows that modifiers count.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int clicks;
    } cases[] = {{Qt::Key_Space, {}, 1}, {Qt::Key_Return, {}, 1}, {Qt::Key_Enter, {}, 1},
                 {Qt::Key_A, {}, 0}, {Qt::Key_Space, Qt::ControlModifier, 0}};
    for (const auto &c : cases) {
        clicks = 0;
        QTest::keyClick(label, c.key, c.modifiers);
        EXPECT_EQ(clicks, c.clicks) << QKeySequence(c.key | c.modifiers).toString().toStdString();
    }

    // A screen reader sees a push button named by its caption, pressed by its action.
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(label);
    // Asserted, not merely expected, because the pointer is used in the lines below.
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->role(), QAccessible::Button);
    EXPECT_EQ(reader->text(QAccessible::Name), QStringLiteral("1"));
    label->setAccessibleName(QStringLiteral("便条一"));
    EXPECT_EQ(reader->text(QAccessible::Name), QStringLiteral("便条一"));
    ASSERT_NE(reader->actionInterface(), nullptr);
    clicks = 0;
    reader->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The wait allows for a click that arrives only after doAction has returned.
    EXPECT_TRUE(QTest::qWaitFor([&] { return clicks == 1; }));
}

TEST(Labels, ShiftTabAsTheFirstKeyReachesAButtonLabelToo)
{
    QWidget window;
    auto *label = new Label(QStringLiteral("1"), &window);
    label->actAsButton();
    auto *last = new QPushButton(QStringLiteral("后"), &window);
    last->move(0, 40);
    ASSERT_TRUE(shownActive(window));
    last->setFocus();
    // Qt delivers Shift+Tab as Key_Backtab. No Tab has been sent before it, so the label must be
    // ready to take the focus on this way in as well.
    QTest::keyClick(last, Qt::Key_Backtab);
    EXPECT_TRUE(label->hasFocus());
}

TEST(Labels, APlainLabelTakesNoFocusAndIgnoresKeys)
{
    // Beside a button label, as the note window's saved-at and tip lines stand: the Tab
    // that brings the buttons the focus leaves the plain label out of the Tab order.
    QWidget window;
    auto *first = new QPushButton(QStringLiteral("前"), &window);
    auto *button = new Label(QStringLiteral("1"), &window);
    button->actAsButton();
    auto *label = new Label(QStringLiteral("提示"), &window);
    label->move(0, 40);
    ASSERT_TRUE(shownActive(window));
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Tab);
    ASSERT_TRUE(button->hasFocus());
    EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
    // The plain label was created right after the button label, so it would be next in the Tab
    // order if it accepted focus.
    QTest::keyClick(button, Qt::Key_Tab);
    EXPECT_FALSE(label->hasFocus()) << "Tab stopped at a plain label";

    int clicks = 0;
    QObject::connect(label, &Label::clickEvent, [&] { ++clicks; });
    // The key is sent straight to the label although it has no focus, so this tests the label's
    // own handling and not just the Tab order.
    QTest::keyClick(label, Qt::Key_Space);
    EXPECT_EQ(clicks, 0);
    EXPECT_NE(QAccessible::queryAccessibleInterface(label)->role(), QAccessible::Button);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(label)->state().focusable);
}

TEST(Labels, ADescribedLabelIsReadByItsNameThenItsText)
{
    QLabel label;
    label.setAccessibleName(QStringLiteral("状态"));
    // Once an accessible name is set, the name no longer carries the label's text, so the text has
    // to reach a screen reader as the description. The call sets both the visible text and that
    // description, which keeps the two the same.
    setDescribedText(&label, QStringLiteral("已保存"));
    EXPECT_EQ(label.text(), QStringLiteral("已保存"));
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(&label);
    EXPECT_EQ(reader->text(QAccessible::Name), QStringLiteral("状态"));
    EXPECT_EQ(reader->text(QAccessible::Description), QStringLiteral("已保存"));
}

}  // namespace
}  // namespace kivora
