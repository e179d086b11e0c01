/*
 * Drives the note window through real widgets, key and mouse events and files in a temporary
 * folder, then checks what is on screen and what bytes are on disk. A shared fixture supplies a
 * settable clock, a faked pointer position, a process starter that records its calls and a message
 * box presenter that collects requests, so the tests wait on no user. Tests prepare the files
 * first and start the window afterwards, because the choice of note, place and greeting is made at
 * the start. A successful save replaces the form, so later checks fetch it again from the window.
 * The last groups cover a second start meeting a running window, and notes saved from outside
 * while the window shows or edits them.
 */
#include "notewindow/form1.h"
#include "notewindow/notewindow.h"

#include "core/formats/notefile.h"
#include "core/formats/notefileformat.h"
#include "core/formats/notepositionfile.h"
#include "core/text/gb18030.h"
#include "core/time/settableclock.h"
#include "framework/chinesefont.h"
#include "framework/colourvalue.h"
#include "framework/formregistry.h"
#include "framework/formtimer.h"
#include "framework/msgbox.h"
#include "framework/programinfo.h"
#include "platform/window/singleinstance.h"
#include "tests/support/recordingprocessstarter.h"
#include "tests/support/tempfolder.h"

#include <QAccessible>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace kivora::notewindow {
namespace {

using test::TempFolder;

// About 0.47, which is why the hover test can wait for an opacity below 0.5. Comparisons allow
// 0.002 because the value read back need not be the same double.
constexpr double kTranslucent = 120 / 255.0;
// Three records of nine bytes each, the second all NUL, so record 4 begins at byte 27. The NULs
// are built with std::string(9, '\0') because a plain literal would end at the first of them.
const std::string kConfigHead = "[kvrun]=0" + std::string(9, '\0') + "[mainR]=0";

// Builds a config.dat of six nine-byte records. The arguments are the single characters held by
// records 4, 5 and 6: the current note, the reminded note, and whether the reminded one is to be
// shown. They are characters, so '7' or '0' can stand for a value that names no note.
std::string configWith(char current, char reminded, char showReminded)
{
    // The chain must begin with a std::string: each step then appends to it. A literal added to a
    // char directly would be pointer arithmetic instead.
    return kConfigHead + "[KVnum]=" + current + "[remin]=" + reminded + "[dskvr]=" + showReminded;
}

// Reads whichever palette role is asked for, not just backgrounds: the tests pass WindowText to
// learn whether a note's label is red or black.
QColor background(const QWidget *widget, QPalette::ColorRole role)
{
    return widget->palette().color(role);
}

// The window gets raw pointers to the clock, starter and instance held here, so these have to
// outlive it. TearDown destroys the window explicitly, while everything it points to still exists.
class NoteWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The unload action and the presenter are set process-wide and capture this fixture, so
        // each has to be cleared again in TearDown or a later test would call into a dead object.
        FormRegistry::setLastFormUnloadedAction([this] { ++programEnds; });
        MsgBox::setPresenter([this](const MsgBoxRequest &request) {
            messages.push_back(request);
            return MsgBoxAnswer::Ok;
        });
        // The lock lives in a folder of its own, so the note folder holds just what the test or
        // the window put there. A second instance built from the same three arguments meets this
        // one.
        instance = std::make_unique<SingleInstance>(QStringLiteral("kv2"), folder.path(), locks / "run");
    }

    void TearDown() override
    {
        // The window goes first, while the unload action and the presenter are still usable, in
        // case closing it reaches either of them.
        window.reset();
        FormRegistry::setLastFormUnloadedAction({});
        MsgBox::setPresenter({});
    }

    // Writes the record's bytes straight into the file without NoteFile, so the savedAt text stays
    // as given and does not come from the clock.
    void writeNote(NoteSlot slot, const NoteRecord &record)
    {
        folder.writeBytes(noteFileName(slot), utf8ToGb18030(formatNoteRecord(record)).value());
    }

    // Returns a fresh copy each time. Tests that need a handed-over note, a display, another
    // folder or another instance change that copy by field name before building a window from it.
    NoteWindowServices services()
    {
        // The pointer is handed over as a function that reads the fixture's field at each call, so
        // a test can move the pointer after the window has started.
        return NoteWindowServices{folder.path(), folder.path(), &clock, &starter,
                                  instance.get(), [this] { return pointer; }, {}, {}};
    }

    // The check is an EXPECT because ASSERT macros cannot be used in a function that returns a
    // value. A second call builds the new window before the old one is destroyed, but starts it
    // after; tests that want the old one gone earlier reset window themselves.
    Form1 *start()
    {
        window = std::make_unique<NoteWindow>(services());
        EXPECT_TRUE(window->start());
        return window->form();
    }

    // Asks the window each time, since a save swaps the form for a new one. A pointer kept from
    // before a save may be compared, but must not be followed.
    Form1 *form() const { return window->form(); }

    // The local position stays at (5, 5) in all three pin helpers and just the global one varies,
    // so a drag has to be worked out from global coordinates. sendEvent delivers at once, so the
    // effect can be checked on the next line.
    void pressPin(Qt::MouseButton button, QPoint global)
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(global), button, button, {});
        QApplication::sendEvent(form()->Image1, &press);
    }

    void movePin(QPoint global)
    {
        // A move has no button of its own; the left button appears as held, which is what marks it
        // as part of a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(global), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(form()->Image1, &move);
    }

    void releasePin(QPoint global)
    {
        // On release the left button is the cause and no longer among the held ones, hence the
        // empty last-but-one argument.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(global), Qt::LeftButton, {}, {});
        QApplication::sendEvent(form()->Image1, &release);
    }

    // Runs the event loop once after the key, so work the key put in the queue, such as the reload
    // after a save, gets its turn before the caller looks at form() or the files.
    void pressKeys(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QTest::keyClick(form()->Text1, key, modifiers);
        QCoreApplication::processEvents();
    }

    TempFolder folder;
    TempFolder locks;
    // A Tuesday morning. Tests that check a saved time or the greeting set their own moment.
    SettableClock clock{LocalDateTime{2026, 12, 15, 9, 30, 20}};
    test::RecordingProcessStarter starter;
    std::unique_ptr<SingleInstance> instance;
    // Stands in for the real mouse position. (0, 0) lies outside the window at both places the
    // tests put it, so the hover check leaves it translucent unless a test moves the pointer.
    QPoint pointer{0, 0};
    std::unique_ptr<NoteWindow> window;
    std::vector<MsgBoxRequest> messages;
    // Counts calls of the last-form-unloaded action. It must stay 0 across a reload and become 1
    // on a close.
    int programEnds = 0;
};

// 16711680 is 0xFF0000 and is expected on screen as QColor(0, 0, 255): blue sits in the highest
// byte, not red. The note is bold, and its 11.5 points and \r\n line break exercise the size
// rounding and the line end conversion.
const NoteRecord kBlueNote{"12-14-2026 星期一 8:00:00", "蓝色便条\r\n第二行", 16711680, "楷体", 11.5f, true, false};
// Colour 0 and an empty face mean that the note sets neither, so the window keeps what it had.
// Italic without bold sets it apart from the blue note, and 10.5 rounds the other way from 11.5.
const NoteRecord kPlainNote{"12-13-2026 星期日 7:00:00", "no colour", 0, "", 10.5f, false, true};

TEST_F(NoteWindowTest, StartsAsDesignedTranslucentAtItsStoredPlace)
{
    // The file holds the top first and the left second, in twips at 15 to the pixel: 600 / 15 = 40
    // and 1500 / 15 = 100, so the position is (100, 40).
    folder.writeBytes("pset.dat", " 600  1500 \r\n");
    Form1 *note = start();
    EXPECT_EQ(note->pos(), QPoint(100, 40));
    EXPECT_EQ(note->size(), QSize(213, 257));
    // Equal minimum and maximum sizes are how the window is kept from being resized.
    EXPECT_EQ(note->minimumSize(), note->maximumSize());
    EXPECT_TRUE(note->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(note->windowFlags() & Qt::Tool);  // no taskbar entry
    EXPECT_FALSE(note->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(note->windowTitle(), QStringLiteral(" "));
    EXPECT_NEAR(note->windowOpacity(), kTranslucent, 0.002);
    EXPECT_EQ(note->Text1->geometry(), QRect(8, 52, 197, 181));
    EXPECT_EQ(note->Image1->geometry(), QRect(92, 0, 31, 35));
    EXPECT_EQ(note->Image1->cursor().shape(), Qt::SizeAllCursor);
    EXPECT_EQ(note->Image1->pixmap().deviceIndependentSize(), QSizeF(31, 35));  // the pin, stretched
    EXPECT_FALSE(note->windowIcon().isNull());
    EXPECT_EQ(note->Label7->text(), QStringLiteral("帮助"));
    EXPECT_EQ(note->Label1->text(), QStringLiteral("关闭"));
    EXPECT_TRUE(note->Label1->font().underline());
    // Compared through chineseFont and not by the literal name, because the family really used
    // depends on the fonts the machine has.
    EXPECT_EQ(note->Label3->font().family(), chineseFont(QStringLiteral("黑体"), 10.5).family());
    EXPECT_DOUBLE_EQ(note->Label3->font().pointSizeF(), 10.5);
    EXPECT_TRUE(note->Text1->isReadOnly());
    EXPECT_TRUE(note->Timer1->isEnabled());
    EXPECT_EQ(note->Timer1->interval(), 200);
    // 12640511 is 0xC0E0FF; with blue in the highest byte that is red 255, green 224, blue 192.
    EXPECT_EQ(background(note, QPalette::Window), colourFromValue(12640511));
}

TEST_F(NoteWindowTest, PlacesOffTheFifteenTwipGridRoundToTheNearestPixel)
{
    // Truncating would pass the first row but give 40 in place of 41 in the second. The last row
    // also tells the axes apart: 22 / 15 rounds to 1 for the top and 23 / 15 to 2 for the left.
    const std::pair<const char *, QPoint> cases[] = {
        {" 607  1507 \r\n", {100, 40}},   // 40.47 and 100.47 pixels
        {" 608  1508 \r\n", {101, 41}},   // 40.53 and 100.53 pixels
        {" 22  23 \r\n", {2, 1}},          // 1.47 and 1.53 pixels
    };
    for (const auto &[stored, place] : cases) {
        folder.writeBytes("pset.dat", stored);
        EXPECT_EQ(start()->pos(), place) << stored;
        // The old window has to be gone before the next one is built; start() by itself would
        // build the new one while the old still exists.
        window.reset();
    }
}

// A first start: no config.dat, no note. Note 1 is shown as if it had been chosen.
TEST_F(NoteWindowTest, MissingFilesGiveTheResetPlaceAndNoteOne)
{
    Form1 *note = start();
    // The reset place. In twips it is 39 * 15 = 585 and 525 * 15 = 7875, the numbers later tests
    // expect in pset.dat.
    EXPECT_EQ(note->pos(), QPoint(525, 39));
    EXPECT_EQ(note->shownSlot(), 1);
    EXPECT_TRUE(note->Text1->toPlainText().isEmpty());
    EXPECT_EQ(note->Label2->text(), QStringLiteral("保存于"));
    EXPECT_EQ(note->Text1->font().pointSize(), 9);  // no size loaded: the design size stays
    // Falling back to note 1 is not recorded; config.dat gains a current note only when one is
    // saved.
    EXPECT_EQ(folder.readBytes("config.dat"), "");
    const QLabel *labels[] = {note->Label3, note->Label4, note->Label5};
    for (NoteSlot slot : {1, 2, 3})
        EXPECT_EQ(background(labels[slot - 1], QPalette::WindowText), slot == 1 ? QColor(Qt::red) : QColor(Qt::black));
    EXPECT_TRUE(messages.empty());
}

// A size no font can take is treated like a missing one: the text keeps its size.
TEST_F(NoteWindowTest, ASizeNoFontCanTakeLeavesTheTextAtItsSize)
{
    // The boundary is 1638, which is still taken, against 1639, which is not. 0.4 is positive but
    // rounds to no whole point, 3.4e38 still fits a float, and 1e39 does not.
    const std::pair<std::string, int> cases[] = {{"0", 9},       {"-12", 9},   {"0.4", 9},   {"3.4e38", 9},
                                                 {"1e39", 9},    {"99999", 9}, {"1639", 9},  {"340282350000000000000000000000000000000", 9},
                                                 {"1638", 1638}, {"20", 20}};
    folder.writeBytes("config.dat", configWith('1', '0', '0'));
    for (const auto &[size, shown] : cases) {
        // The record is written as raw text because several of these sizes could not pass through
        // the float in a NoteRecord. The words must still appear: a bad size does not spoil the
        // rest of the record.
        folder.writeBytes("note.dat", "\"s\",\"words\",0,\"\"," + size + ",#FALSE#,#FALSE#\r\n");
        Form1 *note = start();
        EXPECT_EQ(note->Text1->font().pointSize(), shown) << size;
        EXPECT_EQ(note->Text1->toPlainText(), QStringLiteral("words"));
        window.reset();
    }
}

// One start: the config.dat it finds, the note it may be handed directly, and the note it must
// open. Without a handed-over note the records alone decide.
struct ChoiceCase {
    const char *name;
    std::string config;
    NoteSlot shown;
    std::optional<NoteSlot> handedOver = std::nullopt;  // by the starting manager
};

// GoogleTest finds this by name and prints the case's name in failure messages, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const ChoiceCase &c, std::ostream *os) { *os << c.name; }

class StartupChoice : public NoteWindowTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(StartupChoice, OpensTheNoteNamedByRecordsSixFiveAndFour)
{
    // Stamp and text both carry the slot number, so the text box and the saved-at label each show
    // on their own which note was loaded.
    for (NoteSlot slot : {1, 2, 3})
        writeNote(slot, {"stamp " + std::to_string(slot), "note " + std::to_string(slot), 0, "", 9.0f, false, false});
    folder.writeBytes("config.dat", GetParam().config);
    // The handed-over note is set before the window is constructed, since the window takes its
    // services in the constructor.
    window = std::make_unique<NoteWindow>([&] {
        NoteWindowServices withArgument = services();
        withArgument.reminderNote = GetParam().handedOver;
        return withArgument;
    }());
    ASSERT_TRUE(window->start());
    Form1 *note = form();
    const NoteSlot shown = GetParam().shown;
    // The window took whatever record 6 handed over; the next plain start opens record 4's note.
    EXPECT_EQ(folder.readBytes("config.dat").find("[dskvr]=1"), std::string::npos);
    EXPECT_EQ(note->shownSlot(), shown);
    // Label3, Label4 and Label5 belong to notes 1, 2 and 3, hence the index slot - 1.
    QLabel *labels[] = {note->Label3, note->Label4, note->Label5};
    for (NoteSlot slot : {1, 2, 3}) {
        EXPECT_EQ(background(labels[slot - 1], QPalette::WindowText), slot == shown ? QColor(Qt::red) : QColor(Qt::black));
        // A screen reader hears which one is shown, as a sighted user sees the red one.
        const QAccessible::State heard = QAccessible::queryAccessibleInterface(labels[slot - 1])->state();
        EXPECT_TRUE(heard.checkable) << "便条" << slot;
        EXPECT_EQ(heard.checked, slot == shown) << "便条" << slot;
    }
    EXPECT_EQ(note->Text1->toPlainText(), QStringLiteral("note %1").arg(shown));
    EXPECT_EQ(note->Label2->text(), QStringLiteral("保存于stamp %1").arg(shown));
}

// The order the rows pin down: a handed-over note wins; otherwise record 6 set to 1 selects record
// 5's note; otherwise record 4's; and note 1 if that names none. So '3', '0', '1' opens note 3,
// because record 5 holds no note, while '7', '2', '0' opens note 1 and not 2, because record 6
// does not ask for the reminded one. In the last row the handed-over 2 beats the 1 in record 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartupChoice,
    ::testing::Values(
        ChoiceCase{"reminded", configWith('1', '2', '1'), 2},
        ChoiceCase{"remindedNoneShowsTheCurrent", configWith('3', '0', '1'), 3},
        ChoiceCase{"firstStart", "", 1},
        ChoiceCase{"current", configWith('3', '2', '0'), 3},
        ChoiceCase{"recordSixMissing", kConfigHead + "[KVnum]=1[remin]=2", 1},
        ChoiceCase{"recordFourHoldsNoSlot", configWith('7', '2', '0'), 1},
        // Record 6 was already set back (a slow start) or never written (a read-only folder).
        ChoiceCase{"handedOverWhileRecordSixSaysCurrent", configWith('3', '1', '0'), 1, 1},
        ChoiceCase{"handedOverWithoutRecords", "", 2, 2},
        ChoiceCase{"handedOverBeforeRecordFive", configWith('3', '1', '1'), 2, 2}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(NoteWindowTest, AppearanceComesFromTheNoteUnlessItHasNone)
{
    writeNote(1, kBlueNote);
    writeNote(2, kPlainNote);
    folder.writeBytes("config.dat", configWith('2', '0', '0'));
    Form1 *note = start();
    // This is the first note the window loads, so keeping what it had means the design colour. The
    // same note looks different further down, after a coloured one.
    EXPECT_EQ(background(note, QPalette::Window), colourFromValue(12640511));  // colour 0: design colour
    EXPECT_EQ(note->Text1->font().family(), chineseFont(QStringLiteral("宋体"), 9).family());  // no face: design face
    // Halves go to the even whole number: 10.5 becomes 10, and 11.5 becomes 12 below.
    EXPECT_EQ(note->Text1->font().pointSize(), 10);                           // 10.5 shown at 10
    EXPECT_TRUE(note->Text1->font().italic());

    // Label3 switches to note 1, the blue one, and now colour, face, size and weight all come from
    // the note.
    QTest::mouseClick(note->Label3, Qt::LeftButton);
    EXPECT_EQ(folder.readBytes("config.dat"), configWith('2', '0', '0'));  // switching writes nothing
    EXPECT_EQ(background(note, QPalette::Window), QColor(0, 0, 255));
    EXPECT_EQ(background(note->Text1, QPalette::Base), QColor(0, 0, 255));
    const QString kaiShown = chineseFont(QStringLiteral("楷体"), 12).family();  // as the manager shows it
    EXPECT_EQ(note->Text1->font().family(), kaiShown);
    EXPECT_EQ(note->Text1->font().pointSize(), 12);  // 11.5 shown at 12
    EXPECT_TRUE(note->Text1->font().bold());
    EXPECT_EQ(note->Text1->toPlainText(), QStringLiteral("蓝色便条\n第二行"));

    // Note 2 names no colour or face, so the blue and the face of note 1 stay. An appearance
    // therefore depends on the notes shown before, and this order of clicks matters.
    QTest::mouseClick(note->Label4, Qt::LeftButton);  // back to the note without colour
    EXPECT_EQ(background(note, QPalette::Window), QColor(0, 0, 255));
    EXPECT_EQ(note->Text1->font().family(), kaiShown);
    EXPECT_EQ(note->shownSlot(), 2);
    EXPECT_EQ(background(note->Label4, QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(background(note->Label3, QPalette::WindowText), QColor(Qt::black));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(note->Label4)->state().checked);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(note->Label3)->state().checked);
}

TEST_F(NoteWindowTest, TipLineIsPickedByTheClock)
{
    // One minute either side of five o'clock. The window is rebuilt between the two checks, so
    // each greeting is picked at a start with the clock already set.
    clock.set({2026, 12, 15, 4, 59, 10});
    EXPECT_EQ(start()->Label6->text(), QStringLiteral("晚上好!"));
    window.reset();
    clock.set({2026, 12, 15, 5, 0, 10});
    EXPECT_EQ(start()->Label6->text(), QStringLiteral("上午好!"));
}

TEST_F(NoteWindowTest, HoverMakesItOpaqueUntilThePointerLeavesAfterAMove)
{
    folder.writeBytes("pset.dat", " 600  1500 \r\n");  // at 100, 40; 213 x 257 pixels
    Form1 *note = start();
    // The window covers columns 100 to 312 and rows 40 to 296, so (313, 297) is the first point
    // outside on both axes and still counts as hovering.
    pointer = {313, 297};  // one pixel right of and below the window still counts
    // Calls the timer's handler directly, which makes the check independent of the 200 ms
    // interval.
    note->onTimer1Timer();
    EXPECT_DOUBLE_EQ(note->windowOpacity(), 1.0);
    EXPECT_FALSE(note->Timer1->isEnabled());

    pointer = {400, 400};  // gone, but without a move over the window nothing checks
    // Longer than one 200 ms interval: had the timer still been running, it would have fired and
    // made the window translucent.
    QTest::qWait(250);
    EXPECT_DOUBLE_EQ(note->windowOpacity(), 1.0);

    // The move does no more than switch the timer on again. The next tick reads the faked pointer,
    // still at (400, 400), and so finds it gone.
    QTest::mouseMove(note, QPoint(2, 2));  // a margin of the window itself
    EXPECT_TRUE(note->Timer1->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return note->windowOpacity() < 0.5; }, 1000));
    EXPECT_NEAR(note->windowOpacity(), kTranslucent, 0.002);
    // The timer keeps running while the window is translucent, or the next hover would go
    // unnoticed.
    EXPECT_TRUE(note->Timer1->isEnabled());
}

TEST_F(NoteWindowTest, MovesOverControlsDoNotRestartTheHoverCheck)
{
    Form1 *note = start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(note));
    // Moves arrive at the window, which hands them to the control under the pointer.
    const auto moveOver = [note](const QWidget *control) {
        // Switched off first, so that if the timer is on afterwards this one move did it. The move
        // goes to the QWindow so that Qt itself picks the control under the point; sent to a
        // widget it would skip that choice.
        note->Timer1->setEnabled(false);
        QTest::mouseMove(note->windowHandle(), control->geometry().center());
        return note->Timer1->isEnabled();
    };
    for (const QWidget *control : std::initializer_list<const QWidget *>{
             note->Text1, note->Label2, note->Label3, note->Label6, note->Label7, note->Image1})
        EXPECT_FALSE(moveOver(control)) << control->objectName().toStdString() << " at "
                                        << control->geometry().x() << "," << control->geometry().y();
    // The counterpart to the loop: a move over bare window does restart the timer, so the refusals
    // above are not just moves that failed to arrive.
    note->Timer1->setEnabled(false);
    QTest::mouseMove(note->windowHandle(), QPoint(2, note->height() - 2));  // the bottom-left margin
    EXPECT_TRUE(note->Timer1->isEnabled());
}

TEST_F(NoteWindowTest, PinDragMovesTheWindowAndStoresItsPlaceAfterwards)
{
    Form1 *note = start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(note));
    // A global point on the pin; the moves below are given as offsets from it.
    const QPoint grab = note->pos() + QPoint(100, 10);
    pressPin(Qt::LeftButton, grab);
    movePin(grab + QPoint(2, 2));  // within a double-click's stray: still a click
    releasePin(grab + QPoint(2, 2));
    EXPECT_EQ(note->pos(), QPoint(525, 39));
    // A click on the pin stores the place even though nothing moved: (525, 39) becomes 585 and
    // 7875.
    EXPECT_EQ(folder.readBytes("pset.dat"), " 585  7875 \r\n");
    // Removed so that the exists() check in the middle of the next drag cannot be satisfied by the
    // file the click has just written.
    std::filesystem::remove(folder / "pset.dat");

    pressPin(Qt::LeftButton, grab);
    movePin(grab + QPoint(-200, 30));
    EXPECT_FALSE(folder.exists("pset.dat"));  // nothing stored in the middle of the drag
    // Offsets count from the point where the pin was grabbed, not from the last move: 525 - 425 =
    // 100 and 39 + 1 = 40. Added on top of the earlier (-200, 30), the window would end up left of
    // the screen.
    movePin(grab + QPoint(-425, 1));
    releasePin(grab + QPoint(-425, 1));
    EXPECT_EQ(note->pos(), QPoint(100, 40));
    EXPECT_EQ(folder.readBytes("pset.dat"), " 600  1500 \r\n");
}

TEST_F(NoteWindowTest, OtherButtonsRewriteAndDoubleClickResetsThePlace)
{
    folder.writeBytes("pset.dat", " 600  1500 \r\n");
    Form1 *note = start();
    // A press with the right button writes the current place back without moving the window; the
    // bytes come out the same because 600 and 1500 are whole pixels.
    pressPin(Qt::RightButton, QPoint(0, 0));
    EXPECT_EQ(folder.readBytes("pset.dat"), " 600  1500 \r\n");

    // The double-click both moves the window to the reset place and stores that place.
    QTest::mouseDClick(note->Image1, Qt::LeftButton);
    EXPECT_EQ(note->pos(), QPoint(525, 39));
    EXPECT_EQ(folder.readBytes("pset.dat"), " 585  7875 \r\n");
}

// Stored places the screen cannot show whole (213 x 257 pixels of window): the window
// shows wholly on the screen, moved the least, or at the reset place when none of it is
// on the screen. Neither showing nor a press on the pin that moves nothing changes the
// place stored; a drag does.
TEST_F(NoteWindowTest, APlaceTheScreenCannotShowWholeIsMendedOnlyOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize size(213, 257);
    const QPoint reset(525, 39);
    // QRect::right() is the last column inside, so the 1 is added before subtracting the width.
    // The result is the largest left edge at which the whole window fits; bottom works the same
    // way.
    const int right = screen.right() + 1 - size.width();
    const int bottom = screen.bottom() + 1 - size.height();
    // Turns pixels into the file's number format: a blank where a minus sign would stand, then a
    // blank after the number, so 100 gives " 1500 ".
    const auto twips = [](int pixels) { return (pixels < 0 ? "" : " ") + std::to_string(pixels * 15) + " "; };
    // Each stored pair is top first, then left, while QPoint takes the left first. The rows around
    // the right edge fix the limit: one visible column is enough to slide the window in, and one
    // pixel further sends it to the reset place.
    const struct {
        const char *name;
        std::string stored;
        QPoint shown;
    } cases[] = {
        {"inside", twips(40) + twips(100), QPoint(100, 40)},
        {"partly past the right edge", twips(40) + twips(screen.right() - 100), QPoint(right, 40)},
        {"partly above the top", twips(-100) + twips(100), QPoint(100, 0)},
        {"partly below the bottom", twips(screen.bottom() - 10) + twips(100), QPoint(100, bottom)},
        {"one column on the screen", twips(40) + twips(screen.right()), QPoint(right, 40)},
        {"just past the right edge", twips(40) + twips(screen.right() + 1), reset},
        {"far beyond the bottom right", twips(screen.bottom() + 900) + twips(screen.right() + 2000), reset},
        {"wholly left", twips(40) + twips(-size.width()), reset},
        {"huge both ways", " 3.0e38  -3.0e38 \r\n", reset},
        {"huge the other way", "-3.0e38  3.0e38 \r\n", reset},
        {"largest integer", " 2147483647  2147483647 \r\n", reset},
        {"a billion", " 1e9 -1e9\r\n", reset},
        {"no number", " nan  inf \r\n", reset},
    };
    for (const auto &c : cases) {
        // Rows built with twips() lack the line end that the literal rows already carry; it is
        // added here so that every file is a full line.
        const std::string written = c.stored.back() == '\n' ? c.stored : c.stored + "\r\n";
        folder.writeBytes("pset.dat", written);
        // The place is remembered as parsed, because a press on the pin may rewrite the file in
        // another number format. Just starting the window must leave the very bytes alone, so that
        // check compares text.
        const NotePosition before = NotePositionFile(folder.path()).read();
        Form1 *note = start();
        ASSERT_EQ(note->size(), size);
        EXPECT_EQ(note->pos(), c.shown) << c.name;
        EXPECT_EQ(folder.readBytes("pset.dat"), written) << c.name;
        pressPin(Qt::RightButton, QPoint(0, 0));
        const QPoint grab = note->pos() + QPoint(100, 10);
        pressPin(Qt::LeftButton, grab);
        releasePin(grab);  // a click, no drag
        EXPECT_EQ(NotePositionFile(folder.path()).read(), before) << c.name;
    }
    // The user moves the note: now its place is stored.
    Form1 *note = form();
    // This relies on the last row having left the window at the reset place (525, 39): the offset
    // (-425, 1) then ends at (100, 40). A new last row with another place shown would change the
    // numbers expected here.
    const QPoint grab = note->pos() + QPoint(100, 10);
    pressPin(Qt::LeftButton, grab);
    movePin(grab + QPoint(-425, 1));
    releasePin(grab + QPoint(-425, 1));
    EXPECT_EQ(folder.readBytes("pset.dat"), " 600  1500 \r\n");
}

// Leaving with Esc keeps the typed words on screen but not on disk, and the same form stays in
// place. The bytes of note.dat are compared before and after to prove that nothing was written.
TEST_F(NoteWindowTest, EscLeavesEditingWithoutSaving)
{
    writeNote(1, kPlainNote);
    folder.writeBytes("config.dat", configWith('1', '0', '0'));
    const std::string before = folder.readBytes("note.dat");
    Form1 *note = start();

    pressKeys(Qt::Key_Escape, {});  // in display mode Esc only puts back the hint
    EXPECT_EQ(note->Label6->text(), QStringLiteral("可双击文字区域进行编辑"));

    // The double-click goes to the viewport because a QPlainTextEdit receives its mouse events
    // there and not on the widget itself.
    QTest::mouseDClick(note->Text1->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(note->isInEditMode());
    EXPECT_EQ(note->Label6->text(), QStringLiteral("按Ctrl+S结束编辑并保存"));
    EXPECT_EQ(note->Label2->text(), QStringLiteral("按Esc键可退出编辑"));
    pressKeys(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);  // not exactly Ctrl: no save
    pressKeys(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(folder.readBytes("note.dat"), before);
    EXPECT_EQ(form(), note);
    note->Text1->setPlainText(QStringLiteral("typed"));

    pressKeys(Qt::Key_Escape, {});
    EXPECT_FALSE(note->isInEditMode());
    EXPECT_EQ(note->Text1->toPlainText(), QStringLiteral("typed"));
    EXPECT_EQ(note->Label2->text(), QStringLiteral("保存于12-13-2026 星期日 7:00:00"));
    EXPECT_EQ(folder.readBytes("note.dat"), before);

    // Back in display mode the typed words are still visible, so a Ctrl+S that ignored the mode
    // would write them. The unchanged form pointer shows that no reload took place either.
    pressKeys(Qt::Key_S, Qt::ControlModifier);  // display mode: nothing
    EXPECT_EQ(folder.readBytes("note.dat"), before);
    EXPECT_EQ(form(), note);
}

TEST_F(NoteWindowTest, CtrlSSavesTheShownNoteAndReloadsTheWindow)
{
    writeNote(1, kBlueNote);
    writeNote(3, kPlainNote);
    folder.writeBytes("config.dat", configWith('1', '0', '0'));
    Form1 *first = start();
    // Note 3 has no colour, so it is shown in note 1's blue. That gives the save a chance to store
    // the wrong colour, which is checked below.
    QTest::mouseClick(first->Label5, Qt::LeftButton);  // edit note 3 (shown in note 1's colour)
    QTest::mouseDClick(first->Text1->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    // A comma, quotation marks and a line break are all characters the comma-separated, quoted
    // record has to carry through a save and a load.
    first->Text1->setPlainText(QStringLiteral("第一行, \"引号\"\n第二行"));
    // Single-digit minute and second: the stamp pads these to 05 and 07 but leaves the hour as 9.
    clock.set({2026, 12, 15, 9, 5, 7});
    pressKeys(Qt::Key_S, Qt::ControlModifier);

    const NoteRecord saved = parseNoteRecord(gb18030ToUtf8(folder.readBytes("note3.dat"))).record;
    EXPECT_EQ(saved.noteText, "第一行, \"引号\"\r\n第二行");
    EXPECT_EQ(saved.savedAt, "12-15-2026 星期二 9:05:07");
    EXPECT_EQ(saved.backColor, 0);      // the note's own colour, not the one it was shown in
    EXPECT_EQ(saved.fontSize, 10.0f);   // whole points: 10.5 came back as 10
    EXPECT_TRUE(saved.fontItalic);
    // Saving makes the note current: record 4 turns from 1 to 3 and the other records keep their
    // bytes.
    EXPECT_EQ(folder.readBytes("config.dat"), configWith('3', '0', '0'));

    Form1 *reloaded = form();
    EXPECT_NE(reloaded, first);
    EXPECT_TRUE(reloaded->isVisible());
    EXPECT_FALSE(reloaded->isInEditMode());
    EXPECT_EQ(reloaded->shownSlot(), 3);
    EXPECT_EQ(reloaded->Text1->toPlainText(), QStringLiteral("第一行, \"引号\"\n第二行"));
    EXPECT_EQ(reloaded->Label2->text(), QStringLiteral("保存于12-15-2026 星期二 9:05:07"));
    EXPECT_NEAR(reloaded->windowOpacity(), kTranslucent, 0.002);
    // The reload unloads one form and shows another, and that must not be taken for the end of the
    // program.
    EXPECT_EQ(programEnds, 0);
}

// Ctrl+S counts as pressed with the keys held when S went down, however the keys come up.
TEST_F(NoteWindowTest, CtrlSSavesWhenCtrlIsLetGoBeforeS)
{
    writeNote(1, kPlainNote);
    folder.writeBytes("config.dat", configWith('1', '0', '0'));
    Form1 *note = start();
    QTest::mouseDClick(note->Text1->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    note->Text1->setPlainText(QStringLiteral("quick"));
    QTest::keyPress(note->Text1, Qt::Key_Control, Qt::ControlModifier);
    QTest::keyPress(note->Text1, Qt::Key_S, Qt::ControlModifier);
    // Ctrl comes up first, so S is released without a modifier; a save decided at the release
    // would miss it.
    QTest::keyRelease(note->Text1, Qt::Key_Control, {});
    QTest::keyRelease(note->Text1, Qt::Key_S, {});
    QCoreApplication::processEvents();
    EXPECT_EQ(parseNoteRecord(gb18030ToUtf8(folder.readBytes("note.dat"))).record.noteText, "quick");
    EXPECT_NE(form(), note) << "the window reloads after its save";

    // And S pressed alone, Ctrl coming only before its release, is typing, not a save.
    const std::string saved = folder.readBytes("note.dat");
    // The reloaded window starts in display mode, so editing has to be entered again before S can
    // count as typing.
    QTest::mouseDClick(form()->Text1->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    Form1 *reloaded = form();
    // The reverse order: at the press no modifier is held, and Ctrl is down only by the time S is
    // released. The file must stay as it was and no reload may follow.
    QTest::keyPress(reloaded->Text1, Qt::Key_S, {});
    QTest::keyPress(reloaded->Text1, Qt::Key_Control, Qt::ControlModifier);
    QTest::keyRelease(reloaded->Text1, Qt::Key_S, Qt::ControlModifier);
    QTest::keyRelease(reloaded->Text1, Qt::Key_Control, {});
    QCoreApplication::processEvents();
    EXPECT_EQ(folder.readBytes("note.dat"), saved);
    EXPECT_EQ(form(), reloaded);
}

// A first start: the words typed go into note 1, which becomes the current note.
TEST_F(NoteWindowTest, CtrlSAtTheFirstStartSavesIntoNoteOne)
{
    Form1 *first = start();
    QTest::mouseDClick(first->Text1->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    first->Text1->setPlainText(QStringLiteral("第一句话"));
    pressKeys(Qt::Key_S, Qt::ControlModifier);

    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(parseNoteRecord(gb18030ToUtf8(folder.readBytes("note.dat"))).record.noteText, "第一句话");
    // Writing record 4 into a file that did not exist leaves the 27 bytes of records 1 to 3 as NUL
    // and adds nothing after it.
    EXPECT_EQ(folder.readBytes("config.dat"), std::string(27, '\0') + "[KVnum]=1");
    EXPECT_NE(form(), first);
    EXPECT_EQ(form()->shownSlot(), 1);
    EXPECT_EQ(form()->Text1->toPlainText(), QStringLiteral("第一句话"));
}

TEST_F(NoteWindowTest, AFailedSaveKeepsTheTypedTextInEditModeAndSaysSo)
{
    folder.writeBytes("config.dat", configWith('2', '0', '0'));
    // A folder with the note's name makes the save fail in the same way whatever the user's rights
    // are.
    std::filesystem::create_directory(folder / "note2.dat");  // the file cannot be replaced
    Form1 *note = start();
    QTest::mouseDClick(note->Text1->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    note->Text1->setPlainText(QStringLiteral("do not lose me"));
    pressKeys(Qt::Key_S, Qt::ControlModifier);

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].style, MsgBoxStyle::OkWarning);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("便条没有保存")));
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("note2.dat”不是一个文件：同名的文件夹占用了这个位置")))
        << messages[0].text.toStdString();
    EXPECT_EQ(form(), note);
    EXPECT_TRUE(note->isInEditMode());
    EXPECT_EQ(note->Text1->toPlainText(), QStringLiteral("do not lose me"));
    // A save that failed must not change the current note either. Here note 2 was already current,
    // so the check is that the records are still byte for byte the same.
    EXPECT_EQ(folder.readBytes("config.dat"), configWith('2', '0', '0'));
}

// A save has two steps, the note and then the record that makes it current. When the second fails
// the text is already on disk, so the user gets a warning and the window still reloads.
TEST_F(NoteWindowTest, ASaveThatCouldNotMakeTheNoteCurrentSaysSoAndCarriesOn)
{
    writeNote(2, kPlainNote);
    std::filesystem::create_directory(folder / "config.dat");  // no record can be written
    Form1 *note = start();
    // With config.dat unreadable the window opens on note 1, so note 2 has to be chosen by hand.
    QTest::mouseClick(note->Label4, Qt::LeftButton);
    QTest::mouseDClick(note->Text1->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    note->Text1->setPlainText(QStringLiteral("kept"));
    pressKeys(Qt::Key_S, Qt::ControlModifier);

    EXPECT_EQ(parseNoteRecord(gb18030ToUtf8(folder.readBytes("note2.dat"))).record.noteText, "kept");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("便条已经保存，但没能把它记为当前便条"))) << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("config.dat”进行写入：同名的文件夹占用了这个位置")))
        << messages[0].text.toStdString();
    EXPECT_NE(form(), note);  // saved, so the window comes back as after any save
}

TEST_F(NoteWindowTest, ASaveWritesTheSizeTheNoteIsShownAt)
{
    folder.writeBytes("config.dat", configWith('1', '0', '0'));  // and no note.dat
    Form1 *note = start();
    QTest::mouseDClick(note->Text1->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    note->Text1->setPlainText(QStringLiteral("first words"));
    pressKeys(Qt::Key_S, Qt::ControlModifier);
    const ParsedNote saved = parseNoteRecord(gb18030ToUtf8(folder.readBytes("note.dat")));
    EXPECT_EQ(saved.record.noteText, "first words");
    // With no note loaded the text keeps its design size of 9, and the save must store that size
    // rather than an empty record's.
    EXPECT_EQ(saved.record.fontSize, static_cast<float>(note->Text1->font().pointSize()));
    EXPECT_EQ(saved.record.fontSize, 9.0f);
}

// Looks for the underline in the painted picture, since a label too low for its font would cut the
// line off while font().underline() still said true.
TEST_F(NoteWindowTest, LinksShowTheirWholeUnderline)
{
    Form1 *note = start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(note));
    for (const Label *link : {note->Label7, note->Label1}) {
        const QImage picture = note->grab(link->geometry()).toImage();
        // The picture is in device pixels and the font metrics in logical ones, so the width is
        // scaled before the two are compared.
        const int textWidth = static_cast<int>(link->fontMetrics().horizontalAdvance(link->text()) * picture.devicePixelRatio());
        int longestDarkRun = 0;
        for (int y = 0; y < picture.height(); ++y) {
            int run = 0;
            for (int x = 0; x < picture.width(); ++x) {
                // Counts neighbouring dark pixels in a row and starts over at each light one.
                // Letters give short runs; an underline gives one about as wide as the text, and
                // nine tenths of it is enough to allow for the edges.
                run = qGray(picture.pixel(x, y)) < 128 ? run + 1 : 0;
                longestDarkRun = std::max(longestDarkRun, run);
            }
        }
        EXPECT_GE(longestDarkRun, textWidth * 9 / 10) << link->text().toStdString();
    }
}

TEST_F(NoteWindowTest, HelpOpensTheHelpFileAsOneArgument)
{
    folder.writeBytes("kvhelp.chm", "ITSF");
    Form1 *note = start();
    QTest::mouseClick(note->Label7, Qt::LeftButton);
    ASSERT_EQ(starter.calls.size(), 1u);
    // The whole path must be one argument. The folder's name contains a blank, so a path passed as
    // part of a command line could be split there.
    EXPECT_EQ(starter.calls[0].arguments, QStringList{fromFilesystemPath(folder / "kvhelp.chm")});
    EXPECT_TRUE(starter.calls[0].arguments[0].contains(QLatin1Char(' ')));  // the folder has a blank
    EXPECT_TRUE(messages.empty());
}

TEST_F(NoteWindowTest, HelpSaysWhenTheFileOrItsViewerIsMissing)
{
    Form1 *note = start();
    QTest::mouseClick(note->Label7, Qt::LeftButton);
    // With the file missing, no program is started at all; the message comes from looking for the
    // file first.
    EXPECT_TRUE(starter.calls.empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("找不到帮助文件kvhelp.chm"))) << messages[0].text.toStdString();

    folder.writeBytes("kvhelp.chm", "ITSF");
    starter.fails = true;
    QTest::mouseClick(note->Label7, Qt::LeftButton);
    // The starter records the call even though it fails, and the earlier click added none, so the
    // count is 1 while the messages are at 2.
    EXPECT_EQ(starter.calls.size(), 1u);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[1].text.startsWith(QStringLiteral("无法打开帮助文件kvhelp.chm：没有找到可以显示它的程序")))
        << messages[1].text.toStdString();
    EXPECT_EQ(messages[1].title, QStringLiteral("注意"));
}

TEST_F(NoteWindowTest, CloseEndsTheProgram)
{
    Form1 *note = start();
    QTest::mouseClick(note->Label1, Qt::LeftButton);
    EXPECT_FALSE(note->isLoaded());
    EXPECT_FALSE(note->isVisible());
    EXPECT_EQ(programEnds, 1);
}

// Alt+F4, the window manager's close and a session ending all close the window.
TEST_F(NoteWindowTest, ClosingTheWindowEndsTheProgramLikeClose)
{
    Form1 *note = start();
    // close() returns true when the widget has accepted the close, so nothing held the window
    // back.
    EXPECT_TRUE(note->close());
    EXPECT_FALSE(note->isLoaded());
    EXPECT_EQ(programEnds, 1);
}

TEST_F(NoteWindowTest, OnlyALeftPressAndReleaseOverALinkClicksIt)
{
    writeNote(1, kPlainNote);
    writeNote(2, kBlueNote);
    folder.writeBytes("config.dat", configWith('1', '0', '0'));
    folder.writeBytes("kvhelp.chm", "ITSF");
    Form1 *note = start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(note));
    // Through the window, as the window system delivers them: a double-click arrives as
    // press, release, double-click press, release.
    QWindow *surface = note->windowHandle();
    const auto centre = [](const QWidget *control) { return control->geometry().center(); };

    QTest::mouseClick(surface, Qt::RightButton, {}, centre(note->Label4));
    EXPECT_EQ(note->shownSlot(), 1);

    // Two presses and two releases reach the link, but the second press arrives as a double-click,
    // and help must open just once.
    QTest::mouseDClick(surface, Qt::LeftButton, {}, centre(note->Label7));
    EXPECT_EQ(starter.calls.size(), 1u);

    QTest::mousePress(surface, Qt::LeftButton, {}, centre(note->Label1));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(5, 120));  // let go far away
    EXPECT_TRUE(note->isLoaded());
    EXPECT_EQ(programEnds, 0);

    // The 600 ms delay before the click keeps Qt from pairing it with the earlier press as a
    // double-click.
    QTest::mouseClick(surface, Qt::LeftButton, {}, centre(note->Label4), 600);
    EXPECT_EQ(note->shownSlot(), 2);
}

TEST_F(NoteWindowTest, AReloadAfterASaveOpensOnTheSavedNoteNotTheHandedOverOne)
{
    writeNote(1, kBlueNote);
    writeNote(3, kPlainNote);
    // Record 5, record 6 and the handed-over note all say note 1, so a reload that repeated the
    // choice made at the start would open it again instead of the saved note 3.
    folder.writeBytes("config.dat", configWith('1', '1', '1'));
    NoteWindowServices handed = services();
    handed.reminderNote = 1;
    window = std::make_unique<NoteWindow>(handed);
    ASSERT_TRUE(window->start());
    QTest::mouseClick(form()->Label5, Qt::LeftButton);
    QTest::mouseDClick(form()->Text1->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    pressKeys(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(form()->shownSlot(), 3);
}

// A start for a reminder while a note window runs: the running window shows the reminded
// note and comes forward, without the second start's notice; text being edited stays.
struct HandOverCase {
    const char *name;
    bool editing;
    NoteSlot shownAfter;
};

void PrintTo(const HandOverCase &c, std::ostream *os) { *os << c.name; }

class SecondStartForAReminder : public NoteWindowTest, public ::testing::WithParamInterface<HandOverCase> {};

TEST_P(SecondStartForAReminder, HandsItsNoteToTheRunningWindow)
{
    for (NoteSlot slot : {1, 2, 3})
        writeNote(slot, {"stamp", "note " + std::to_string(slot), 0, "", 9.0f, false, false});
    folder.writeBytes("config.dat", configWith('1', '2', '0'));
    Form1 *first = start();
    if (GetParam().editing) {
        QTest::mouseDClick(first->Text1->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        first->Text1->setPlainText(QStringLiteral("typed"));
    }
    // Hidden so that being visible later proves the running window was brought forward.
    first->hide();
    // Written after the first window's start, because a start takes record 6 and sets it back.
    folder.writeBytes("config.dat", configWith('1', '2', '1'));  // the manager rang for note 2

    SingleInstance secondInstance(QStringLiteral("kv2"), folder.path(), locks / "run");
    NoteWindowServices second = services();
    second.singleInstance = &secondInstance;
    second.reminderNote = 2;
    NoteWindow secondWindow(second);
    // false tells the caller that this process has nothing to show and should end.
    EXPECT_FALSE(secondWindow.start());

    EXPECT_TRUE(messages.empty());
    // The request reaches the first window through the event loop, so the test has to let events
    // run instead of checking at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return first->isVisible(); }, 5000));
    EXPECT_EQ(first->shownSlot(), GetParam().shownAfter);
    EXPECT_EQ(first->Text1->toPlainText(),
              GetParam().editing ? QStringLiteral("typed") : QStringLiteral("note %1").arg(GetParam().shownAfter));
    // Record 6 is set back even when the edited note stayed, or the next plain start would open
    // the reminded note again.
    EXPECT_EQ(folder.readBytes("config.dat"), configWith('1', '2', '0'));
    EXPECT_EQ(form(), first);
}

INSTANTIATE_TEST_SUITE_P(Cases, SecondStartForAReminder,
                         ::testing::Values(HandOverCase{"showing", false, 2}, HandOverCase{"editing", true, 1}),
                         [](const auto &info) { return std::string(info.param.name); });

// Where the first window shows (the display it recorded), where the second start is, and
// what the second start says.
struct SecondStartCase {
    const char *name;
    const char *firstDisplay;
    const char *secondDisplay;
    const char *says;
    bool bringsTheFirstForward;
};

void PrintTo(const SecondStartCase &c, std::ostream *os) { *os << c.name; }

class SecondStart : public NoteWindowTest, public ::testing::WithParamInterface<SecondStartCase> {};

TEST_P(SecondStart, SaysSoAndTouchesNoFile)
{
    const SecondStartCase &row = GetParam();
    // Recorded before the second instance is created, so that it can read where the first one
    // shows.
    instance->setDisplay(QString::fromUtf8(row.firstDisplay));
    Form1 *first = start();
    first->hide();
    bool activated = false;
    QObject::connect(instance.get(), &SingleInstance::activationRequested, [&] { activated = true; });

    // The second window gets an empty folder for its files while its instance keeps the first
    // one's folder and lock. They still meet, and any file the second start wrote would show up
    // here.
    TempFolder otherFolder;
    SingleInstance secondInstance(QStringLiteral("kv2"), folder.path(), locks / "run");
    NoteWindowServices second = services();
    second.programFolder = otherFolder.path();
    second.dataFolder = otherFolder.path();
    second.singleInstance = &secondInstance;
    second.display = QString::fromUtf8(row.secondDisplay);
    NoteWindow secondWindow(second);
    EXPECT_FALSE(secondWindow.start());

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QString::fromUtf8(row.says));
    EXPECT_EQ(messages[0].title, QStringLiteral("注意"));
    EXPECT_EQ(messages[0].style, MsgBoxStyle::OkInformation);
    EXPECT_TRUE(std::filesystem::is_empty(otherFolder.path()));
    if (row.bringsTheFirstForward) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return activated; }, 10000));
        EXPECT_TRUE(first->isVisible());
    } else {
        // A word sent is in the pipe before start() returns: one pass of the events reads it.
        QCoreApplication::processEvents();
        EXPECT_FALSE(activated);
        EXPECT_FALSE(first->isVisible());
    }
}

// A display counts as another one only when both sides name one and the servers differ. ":3" and
// "unix:3.0" are the same server, so that row behaves like the two with a blank name.
INSTANTIATE_TEST_SUITE_P(
    Displays, SecondStart,
    ::testing::Values(SecondStartCase{"NeitherNamesADisplay", "", "", "程序已执行", true},
                      SecondStartCase{"TheFirstNamedNone", "", ":3", "程序已执行", true},
                      SecondStartCase{"OneServer", ":3", "unix:3.0", "程序已执行", true},
                      SecondStartCase{"AnotherDisplay", ":7", ":3",
                                      "便条窗口已在显示器 :7 上运行，请在那里使用。", false}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- Saves made by the manager ---------------------------------------------------------

class SavedByTheManager : public NoteWindowTest {
protected:
    // Saves through NoteFile as another writer would, so the stamp comes from the fixture's clock.
    // Apart from text and colour the record is the blue note's. A failed ASSERT leaves this
    // helper, not the test that called it.
    void saveInManager(NoteSlot slot, const std::string &text, std::int32_t colour)
    {
        NoteRecord record = kBlueNote;
        record.noteText = text;
        record.backColor = colour;
        ASSERT_TRUE(NoteFile(folder.path(), clock).save(slot, record).saved());
    }
    // Runs the event loop while waiting, which the window needs in order to notice a changed file.
    bool waitFor(const std::function<bool()> &done) { return QTest::qWaitFor(done, 10000); }
    QString shownText() const { return form()->Text1->toPlainText(); }
};

TEST_F(SavedByTheManager, TheShownNoteIsShownAgain)
{
    writeNote(1, kBlueNote);
    writeNote(2, kPlainNote);
    folder.writeBytes("config.dat", configWith('2', '0', '0'));
    start();
    clock.set({2026, 12, 15, 10, 1, 2});
    // Saved before the shown note, so a window that followed any file in the folder would be
    // caught switching or asking.
    saveInManager(1, "便条一的新文字", 255);  // not the shown note
    saveInManager(2, "管理器里写的", 255);
    ASSERT_TRUE(waitFor([&] { return shownText() == QStringLiteral("管理器里写的"); })) << shownText().toStdString();
    EXPECT_EQ(form()->shownSlot(), 2);
    EXPECT_EQ(form()->Label2->text(), QStringLiteral("保存于12-15-2026 星期二 10:01:02"));
    EXPECT_EQ(background(form()->Text1, QPalette::Base), colourFromValue(255));
    EXPECT_TRUE(messages.empty());
}

TEST_F(SavedByTheManager, WordsBeingEditedStayAndTheSavedNoteComesAfterEsc)
{
    writeNote(1, kBlueNote);
    folder.writeBytes("config.dat", configWith('1', '0', '0'));
    Form1 *note = start();
    QTest::mouseDClick(note->Text1->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(note->isInEditMode());
    note->Text1->setPlainText(QStringLiteral("正在写"));
    saveInManager(1, "管理器里写的", 255);
    // Waits on the label, because the text box is the thing that must not change and so cannot
    // signal that the save was noticed.
    ASSERT_TRUE(waitFor([&] { return note->Label2->text() == QStringLiteral("便条已在别处保存，按Esc载入"); }))
        << note->Label2->text().toStdString();
    EXPECT_EQ(shownText(), QStringLiteral("正在写"));
    EXPECT_TRUE(note->isInEditMode());

    // Here Esc replaces the typed words with the saved note. Without a save from elsewhere it
    // leaves them on screen, as EscLeavesEditingWithoutSaving checks.
    pressKeys(Qt::Key_Escape, {});
    EXPECT_FALSE(note->isInEditMode());
    EXPECT_EQ(shownText(), QStringLiteral("管理器里写的"));
    EXPECT_TRUE(note->Label2->text().startsWith(QStringLiteral("保存于")));
}

TEST_F(SavedByTheManager, TheWindowReloadedAfterItsOwnSaveFollowsToo)
{
    writeNote(1, kBlueNote);
    folder.writeBytes("config.dat", configWith('1', '0', '0'));
    Form1 *first = start();
    QTest::mouseDClick(first->Text1->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    first->Text1->setPlainText(QStringLiteral("在便条窗口写的"));
    pressKeys(Qt::Key_S, Qt::ControlModifier);
    // The form that was following the file has been replaced, so what comes next holds only if the
    // new form follows it too.
    ASSERT_TRUE(waitFor([&] { return form() != first; }));
    EXPECT_EQ(shownText(), QStringLiteral("在便条窗口写的"));

    saveInManager(1, "管理器里写的", 255);
    ASSERT_TRUE(waitFor([&] { return shownText() == QStringLiteral("管理器里写的"); })) << shownText().toStdString();
}

}  // namespace
}  // namespace kivora::notewindow
