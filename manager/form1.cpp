/*
 * Builds the note window with its menus, then runs the start that loads a note and arms the
 * reminders. The constructor creates and wires the widgets; the tray icon, the tree nodes and the
 * first note wait for onLoad, after a splash during which the program may end. Menus, buttons and
 * tree rows lead to shared handlers. Status text, visibility and the autostart caption travel
 * through MainWindowState, whose signals update the widgets, while m_services brings the clock,
 * the data folder and helpers that may be null and are tested before use.
 */
#include "manager/form1.h"

#include "manager/screenreadernames.h"

#include "app/companiondocument.h"
#include "app/notefilewatcher.h"
#include "core/formats/notechoice.h"
#include "core/formats/notepositionfile.h"
#include "core/formats/notesizelimit.h"
#include "core/formats/settingsrecordfile.h"
#include "core/reminders/lastwatchfile.h"
#include "core/reminders/reminderschedulefile.h"
#include "core/time/clock.h"
#include "core/time/systemclock.h"
#include "core/time/weekdaytext.h"
#include "framework/chinesefont.h"
#include "framework/describedlabel.h"
#include "framework/formtimer.h"
#include "framework/label.h"
#include "framework/msgbox.h"
#include "framework/picture.h"
#include "framework/programend.h"
#include "framework/twips.h"
#include "manager/delay.h"
#include "manager/form2.h"
#include "manager/form3.h"
#include "manager/keyclickwatcher.h"
#include "manager/tabtyper.h"
#include "platform/desktop/cdtray.h"
#include "platform/window/processstarter.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QTreeWidget>

namespace kivora::manager {
namespace {

// Raises Click for a left press and release on a widget that has none of its own.
class ClickWatcher : public QObject {
public:
    // The watched widget becomes the parent, so the watcher is deleted with it and callers need
    // not keep the pointer.
    ClickWatcher(QWidget *widget, std::function<void()> onClick)
        : QObject(widget), m_onClick(std::move(onClick))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_onClick();
        // False lets the event travel on: the editor still places its cursor and ends a selection
        // on the same release.
        return false;
    }

private:
    std::function<void()> m_onClick;
};

}  // namespace

// The order matters: placeSurface measures the filled menu bar, showState connects Label2 and the
// two menu items to m_state, and ReminderForms takes a reference to m_state, so each must exist by
// then. CustomizeWindowHint limits the title bar to the hints listed, which leaves out a maximize
// button for this fixed-size window.
Form1::Form1(const ManagerServices &services)
    : Form(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_services(services)
{
    createControls();
    createMenus();
    placeSurface();
    nameForScreenReaders(*this);
    m_noteWatch = new NoteFileWatcher(m_services.reminders.dataFolder, this);
    connect(m_noteWatch, &NoteFileWatcher::savedElsewhere, this, &Form1::onNoteSavedElsewhere);
    m_state = new MainWindowState(this);
    // Connected before anything below can change the state, since a signal sent earlier would
    // never reach the widgets.
    showState();
    m_forms = std::make_unique<ReminderForms>(m_services.reminders, this, *m_state);
    if (m_services.trayIcon)
        connect(m_services.trayIcon, &TrayIcon::callback, this, &Form1::onTrayCallback);
}

Form1::~Form1() = default;

Form2 *Form1::aboutBox() const
{
    // The QPointer turns null by itself once the box is deleted, so callers get a live box or
    // null.
    return m_aboutBox;
}

// ---- Controls and menus -----------------------------------------------------------

void Form1::createControls()
{
    setWindowTitle(kTitle);
    setWindowIcon(pictureIcon(QStringLiteral(":/manager/quillary2.picture")));
    setFont(chineseFont(QStringLiteral("宋体"), 9));
    menuBar = new QMenuBar(this);
    // The controls sit on a surface below the menu bar, placed in twips from its corner.
    m_surface = new QWidget(this);
    auto *surface = m_surface;

    TreeView1 = new QTreeWidget(surface);
    TreeView1->setHeaderHidden(true);
    TreeView1->setHeaderLabel(QStringLiteral("便条与功能"));  // what a screen reader calls the column
    TreeView1->setIconSize(QSize(16, 16));
    Twips::place(TreeView1, 180, 120, 1695, 2175);
    connect(TreeView1, &QTreeWidget::itemClicked, this, &Form1::onTreeView1Click);
    // Gives the tree a second way into the same handler, which is why that handler takes no item
    // and asks the tree for its current one.
    new KeyClickWatcher(TreeView1, [this] { onTreeView1Click(); });

    Text1 = new QPlainTextEdit(surface);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Twips::place(Text1, 2040, 120, 3795, 2175);
    new TabTyper(Text1);
    // The filter sits on the viewport because a scrolling text widget receives its mouse events
    // there, not on the outer widget.
    new ClickWatcher(Text1->viewport(), [this] { setStatus(QStringLiteral("就绪")); });
    new ClickWatcher(surface, [this] { setStatus(QStringLiteral("就绪")); });

    const auto addButton = [&](const QString &caption, const QString &tip, int left) {
        auto *button = new QPushButton(caption, surface);
        button->setToolTip(tip);
        button->setAutoDefault(false);
        // The buttons share one row and size and differ only in left: at 96 dots per inch 1215 by
        // 375 twips gives 81 by 25 pixels, and a left of 180 gives 12.
        Twips::place(button, left, 2460, 1215, 375);
        return button;
    };
    Command3 = addButton(QStringLiteral("隐藏窗体"), QStringLiteral("隐藏窗体至托盘 Ctrl+H"), 180);
    Command1 = addButton(QStringLiteral("保存"), QStringLiteral("保存便条内容"), 3120);
    Command2 = addButton(QStringLiteral("退出"), QStringLiteral("退出程序"), 4560);
    connect(Command3, &QPushButton::clicked, this, &Form1::HideToTray);
    connect(Command1, &QPushButton::clicked, this, &Form1::SaveNote);
    // The exit items of the file and tray menus call close() too, so leaving the program takes one
    // path.
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    // Command2 is the window's cancel button: Esc presses it.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, Command2,
            &QPushButton::click);

    Label2 = new QLabel(QStringLiteral("ts"), surface);
    Label2->setFrameStyle(QFrame::Box | QFrame::Plain);
    // Ends at 4110, leaving 30 twips (2 pixels at 96 dots per inch) before the clock at 4140. Both
    // labels end at 2940 + 255 = 3195, the height placeSurface gives the surface.
    Twips::place(Label2, 0, 2940, 4110, 255);
    Label1 = new Label({}, surface);
    Label1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setFont(chineseFont(QStringLiteral("Times New Roman"), 9));
    // Without tracking, Qt reports moves only while a button is held, and pointing at the clock
    // would not show the date.
    Label1->setMouseTracking(true);
    // The clock is drawn anew every second: filling its own background in the window's
    // colour makes it opaque, so a tick paints the label alone and not the form behind.
    Label1->setAutoFillBackground(true);
    Twips::place(Label1, 4140, 2940, 1845, 255);
    // Its size never changes, and a label of fixed size asks no layout to run on each tick.
    Label1->setFixedSize(Label1->size());
    connect(Label1, &Label::mouseMoved, this, &Form1::onLabel1MouseMove);

    // The clock runs from the window's creation, ticking as each second begins.
    Timer1 = addTimer(1000, true);
    Timer1->alignToWallClock();
    connect(Timer1, &FormTimer::timer, this, &Form1::onTimer1Timer);

    // The order is a contract with createTree, which counts pictures from 1: picture 1 is
    // tree_note at index 0, picture 4 is tree_root at index 3.
    for (const char *picture : {"tree_note", "tree_settings", "tree_view", "tree_root"})
        ImageList1.append(pictureIcon(QStringLiteral(":/manager/%1.picture").arg(QLatin1String(picture))));
}

// Takes only Form1 methods that return void and have no parameters. SaveNote returns bool, close
// belongs to QWidget and the note items need a slot number, so those are added with addAction
// directly. A null handler gives an item that does nothing.
QAction *Form1::addItem(QMenu *menu, const QString &caption, void (Form1::*handler)())
{
    QAction *item = menu->addAction(caption);
    if (handler)
        connect(item, &QAction::triggered, this, handler);
    return item;
}

// The window is the surface's size in twips plus the menu bar, once the menus are in it.
void Form1::placeSurface()
{
    // The height comes from font and style, so it is asked for rather than given in twips; asked
    // before the menus are added, it would not count their titles.
    const int menuHeight = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, Twips::toPixelsX(6015), menuHeight);
    m_surface->setGeometry(0, menuHeight, Twips::toPixelsX(6015), Twips::toPixelsY(3195));
    // At 96 dots per inch this is 401 pixels wide and 213 high plus the menu bar. A changed
    // surface size must be changed here and in the two setGeometry calls alike.
    setFixedSize(Twips::toPixelsX(6015), menuHeight + Twips::toPixelsY(3195));
    move(Twips::toPixelsX(5160), Twips::toPixelsY(3945));
}

void Form1::createMenus()
{
    munfile = menuBar->addMenu(QStringLiteral("文件(&F)"));
    munload = munfile->addMenu(QStringLiteral("载入(&L)"));
    // Each lambda fixes the slot number; chooseNote rather than LoadSlot is called because the
    // editor may hold unsaved text.
    munpaper1 = munload->addAction(QStringLiteral("便条一"), this, [this] { chooseNote(1); });
    munpaper2 = munload->addAction(QStringLiteral("便条二"), this, [this] { chooseNote(2); });
    munpaper3 = munload->addAction(QStringLiteral("便条三"), this, [this] { chooseNote(3); });
    munsave = munfile->addAction(QStringLiteral("保存(&S)"), this, &Form1::SaveNote);
    munsave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    munfile->addSeparator();
    munexit = munfile->addAction(QStringLiteral("退出(&X)"), this, &QWidget::close);

    munconfig = menuBar->addMenu(QStringLiteral("选项(&S)"));
    munoption = addItem(munconfig, QStringLiteral("设置(&O)..."), &Form1::onSettingsClick);
    munconfig->addSeparator();
    muncolour = addItem(munconfig, QStringLiteral("便条颜色(&C)..."), &Form1::onColourClick);
    munfont = addItem(munconfig, QStringLiteral("字体(&F)..."), &Form1::onFontClick);
    munconfig->addSeparator();
    munautorun = addItem(munconfig, kSetNoteStartCaption, &Form1::onAutorunClick);
    munconfig->addSeparator();
    munfsorh = addItem(munconfig, QStringLiteral("隐藏窗体(&H)"), &Form1::ToggleMainWindow);
    munfsorh->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    munpaper = addItem(munconfig, QStringLiteral("查看便条(&V)..."), &Form1::onViewNoteClick);

    muna = menuBar->addMenu(QStringLiteral("帮助(&H)"));
    munhelp = addItem(muna, QStringLiteral("帮助(&H)..."), &Form1::onHelpClick);
    munhelp->setShortcut(QKeySequence(Qt::Key_F1));
    munrm = addItem(muna, QStringLiteral("查看自述文档..."), &Form1::onReadMeClick);
    muna->addSeparator();
    munap = addItem(muna, QStringLiteral("关于Kivora(&A)..."), &Form1::onAboutClick);

    // Opening a menu describes it in the status line.
    connect(munfile, &QMenu::aboutToShow, this, [this] { setStatus(QStringLiteral("包含对便条内容的管理")); });
    // Like its neighbours, it runs before the menu appears, and the text stays in the status line
    // after the menu closes until something else sets it.
    connect(munconfig, &QMenu::aboutToShow, this, [this] { setStatus(QStringLiteral("包含对程序各种设置的命令")); });
    connect(muna, &QMenu::aboutToShow, this, [this] { setStatus(QStringLiteral("包含显示帮助的命令")); });

    // The tray menu: never in the menu bar, only popped up by the tray icon.
    munsys = new QMenu(QStringLiteral("系统托盘"), this);
    munsysopenCD = munsys->addAction(QStringLiteral("打开光驱"), this, [this] {
        // Tested when the item is chosen: without a CD tray both items stay in the menu and do
        // nothing.
        if (m_services.cdTray)
            m_services.cdTray->open();
    });
    munsyscloseCD = munsys->addAction(QStringLiteral("关闭光驱"), this, [this] {
        if (m_services.cdTray)
            m_services.cdTray->close();
    });
    munsys->addSeparator();
    // This caption stands until the first visibilityChanged, after which showState's connection
    // swaps between the show and hide captions.
    munsysfsorh = addItem(munsys, QStringLiteral("显示窗体(&H)"), &Form1::ToggleMainWindow);
    munsys->addSeparator();
    munsysoption = addItem(munsys, QStringLiteral("设置(&O)..."), &Form1::onSettingsClick);
    munsys->addSeparator();
    munsysap = addItem(munsys, QStringLiteral("关于Kivora(&A)..."), &Form1::onAboutClick);
    munsysexit = munsys->addAction(QStringLiteral("退出(&X)"), this, &QWidget::close);
}

// Fills the tree once, from onLoad. The number kept under Qt::UserRole is what onTreeView1Click
// switches on, so a number changed here must change there too; the visible text plays no part.
void Form1::createTree()
{
    const auto addNode = [&](QTreeWidgetItem *parent, const QString &text, int number, int picture) {
        auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeView1);
        node->setText(0, text);
        node->setData(0, Qt::UserRole, number);
        // Picture counts from 1 and the list from 0. value() gives an empty icon for an index
        // outside the list, where operator[] would be out of range.
        node->setIcon(0, ImageList1.value(picture - 1));
        return node;
    };
    QTreeWidgetItem *root = addNode(nullptr, QStringLiteral("Kivora2.2"), 1, 4);
    // Note nodes carry their slot plus one, as the root holds 1: slot 1 is number 2 and slot 3 is
    // number 4.
    addNode(root, QStringLiteral("便条一"), 2, 1);
    addNode(root, QStringLiteral("便条二"), 3, 1);
    addNode(root, QStringLiteral("便条三"), 4, 1);
    addNode(nullptr, QStringLiteral("设置"), 5, 2);
    addNode(nullptr, QStringLiteral("查看便条"), 6, 3);
}

// ---- Start ---------------------------------------------------------------------------

void Form1::onLoad()
{
    // When the program ends during the splash, nothing further starts: no tray icon, no loaded
    // note and no reminder watch.
    if (!slogo())
        return;
    // The icon is added before applyStartRecords, which may hide the window and leave the tray as
    // the way back to it. With no tray host yet, a watch is started for one that comes later.
    if (m_services.trayIcon) {
        m_services.trayIcon->add(trayData(QStringLiteral("欢迎使用Kivora")));
        if (!m_services.trayIcon->hostAvailable())
            watchForLateTray();
    }
    applyStartRecords();
    // The first note is already loaded by now, so the tree is still empty while LoadSlot runs in
    // applyStartRecords.
    createTree();
    m_state->setLabel3(0);
    warnOfDamagedFiles();
}

// Files too large to be what their names say are read as the defaults and kept as they
// are; the user hears which, once, at the start.
void Form1::warnOfDamagedFiles()
{
    const std::filesystem::path &folder = m_services.reminders.dataFolder;
    // Each path is paired with the limit for its own kind of file; a file without a row here is
    // not looked at by this notice.
    MsgBox::warnSoon(this, tooLargeFilesNotice({{SettingsRecordFile(folder).path(), kSettingsFileSizeLimit},
                                                {NotePositionFile(folder).path(), kPositionFileSizeLimit},
                                                {ReminderScheduleFile(folder).path(), kScheduleFileSizeLimit},
                                                {LastWatchFile(folder).path(), kLastWatchFileSizeLimit}}));
}

// Hides the main window while the splash stands. delay() handles events meanwhile, so the splash
// can paint and a request to end can arrive. Even with splashSeconds at 0 it makes one round,
// since 0 is not more than 0: the wake timer is set to 1 millisecond.
bool Form1::slogo()
{
    hide();
    Form3 splash;
    splash.showModeless();
    // The splash waits on the real clock, whatever clock the reminders are given.
    delay(m_services.splashSeconds, SystemClock());
    splash.unload();
    // delay() returns the same way when the time is up and when the program is ending, so the
    // reason is asked for here. On false the main window stays hidden.
    if (ProgramEnd::ending())
        return false;
    show();
    return true;
}

// Brings the window, the log-on state, the note and the reminder watch in line with the stored
// records. It needs m_forms from the constructor and runs after slogo has shown the window.
void Form1::applyStartRecords()
{
    const SettingsRecordFile records(m_services.reminders.dataFolder);
    // 1 starts hidden and 0 starts shown. With another value neither branch runs: the window stays
    // as slogo left it, shown, and m_state is not told.
    const int startHidden = records.numericValue(SettingsRecord::ManagerAutostart);
    if (startHidden == 1) {
        hideWindow();
        m_state->setVisibility(MainWindowState::Visibility::Hidden);
    } else if (startHidden == 0) {
        show();
        m_state->setVisibility(MainWindowState::Visibility::Shown);
    }
    m_forms->logOnStart().takeNoteStartFromRecord();
    // A first start (no note named yet) opens on note 1, ready to be written and saved.
    LoadSlot(currentNoteOrFirst(records));
    // The reminder watch runs while record 5 names a reminder.
    m_forms->armWatch();
    // Comes last, once the note is loaded and the watch is armed.
    m_forms->lateRings().startIsOver();
}

// ---- State and clock -----------------------------------------------------------------

void Form1::setStatus(const QString &text)
{
    // Goes through m_state instead of writing to Label2, so the label and the window's accessible
    // description change together.
    m_state->setStatus(text);
}

// The widgets that show the state follow it, whoever changes it.
void Form1::showState()
{
    // Label2 is the context object, so Qt drops the connection when the label is destroyed and the
    // lambda cannot touch a dead label. The two connections below do the same with their menu
    // items.
    connect(m_state, &MainWindowState::statusChanged, Label2, [this](const QString &text) {
        setDescribedText(Label2, text);
        // Also the window's: a screen reader tells a change of the description of the
        // window the focus is in, wherever in it the focus is.
        setAccessibleDescription(text);
    });
    // Only 1 offers to cancel the start at log-on; with other values the item offers to set it.
    connect(m_state, &MainWindowState::munautorunChanged, munautorun, [this](int state) {
        munautorun->setText(state == 1 ? kCancelNoteStartCaption : kSetNoteStartCaption);
    });
    connect(m_state, &MainWindowState::visibilityChanged, munsysfsorh, [this](MainWindowState::Visibility shown) {
        munsysfsorh->setText(shown == MainWindowState::Visibility::Hidden ? kShowWindowCaption : kHideWindowCaption);
    });
}

void Form1::onTreeView1Click()
{
    // Null when no row is current, as in an empty tree, and then there is nothing to run.
    const QTreeWidgetItem *node = TreeView1->currentItem();
    if (!node)
        return;
    // For the second note's row the stored number is 3, which chooses slot 2. The root's number 1
    // falls to default, so clicking it does nothing.
    switch (node->data(0, Qt::UserRole).toInt()) {
    case 2: chooseNote(1); break;
    case 3: chooseNote(2); break;
    case 4: chooseNote(3); break;
    case 5: onSettingsClick(); break;
    case 6: onViewNoteClick(); break;
    default: break;
    }
}

void Form1::onTimer1Timer()
{
    // Also ends the date display: whatever onLabel1MouseMove wrote stays only until the next tick.
    setDescribedText(Label1, QString::fromStdString(m_services.reminders.clock->now().timeText()));
}

void Form1::onLabel1MouseMove()
{
    // Read once, so that date and weekday belong to the same moment even when midnight passes
    // between the two texts.
    const LocalDateTime now = m_services.reminders.clock->now();
    setDescribedText(Label1, QString::fromStdString(now.dateText() + " " + weekdayText(now.weekday())));
}

// ---- Commands ------------------------------------------------------------------------

void Form1::onSettingsClick()
{
    // Form5 is unloaded before Form4 opens, because showing Form4 modally holds this method until
    // it closes.
    m_forms->unloadForm5();
    m_forms->showForm4Modal();
}

void Form1::onViewNoteClick()
{
    m_forms->startNoteWindow();
}

void Form1::onHelpClick()
{
    const auto &services = m_services.reminders;
    // Without a process starter the command does nothing and shows no message; onReadMeClick
    // behaves the same.
    if (services.processStarter)
        CompanionDocument::help(services.programFolder).open(this, *services.processStarter);
}

void Form1::onReadMeClick()
{
    const auto &services = m_services.reminders;
    if (services.processStarter)
        CompanionDocument::readMe(services.programFolder).open(this, *services.processStarter);
}

void Form1::onAboutClick()
{
    // One box at a time: the tray menu leads here too and can ask again while the box is open.
    if (m_aboutBox)
        return;
    auto *box = new Form2(this);
    m_aboutBox = box;
    // deleteLater waits for the event loop, because the signal comes from the box itself and a
    // direct delete would destroy it while its own code is still running. The deletion then clears
    // m_aboutBox, and the command works again.
    connect(box, &Form::unloaded, box, &QObject::deleteLater);
    box->showModeless();
    // Keeps the main window from taking input while the box stands, although showModeless returns
    // at once.
    setEnabled(false);
}

void Form1::onAutorunClick()
{
    // The item's caption is not touched here; it follows munautorunChanged through showState.
    m_forms->logOnStart().toggleNoteStart(this);
}

}  // namespace kivora::manager
