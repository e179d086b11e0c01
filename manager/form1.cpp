#include "manager/form1.h"

#include "manager/screenreadernames.h"

#include "app/companiondocument.h"
#include "app/notefilewatcher.h"
#include "app/notenames.h"
#include "app/notetext.h"
#include "core/formats/fontsize.h"
#include "core/formats/notefile.h"
#include "core/formats/settingsrecordfile.h"
#include "core/time/clock.h"
#include "core/time/systemclock.h"
#include "core/time/weekdaytext.h"
#include "framework/chinesefont.h"
#include "framework/formtimer.h"
#include "framework/label.h"
#include "framework/msgbox.h"
#include "framework/picture.h"
#include "framework/programend.h"
#include "framework/programinfo.h"
#include "framework/twips.h"
#include "manager/delay.h"
#include "manager/form2.h"
#include "manager/form3.h"
#include "manager/keyclickwatcher.h"
#include "manager/tabtyper.h"
#include "platform/desktop/cdtray.h"
#include "platform/window/processstarter.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSessionManager>
#include <QShortcut>
#include <QTimer>
#include <QTreeWidget>

namespace kivora::manager {
namespace {

const QString kTitle = QStringLiteral("Kivora v2.2");
const QColor kPresetColour(255, 224, 192);  // &HC0E0FF
// A notification area may appear after the manager (at log-on): look for it this often,
// this many times.
constexpr int kTrayWatchIntervalMs = 2000;
constexpr int kTrayWatchChecks = 30;

std::int32_t windowsColour(const QColor &colour)
{
    return colour.red() + 256 * colour.green() + 65536 * colour.blue();
}

// Raises Click for a left press and release on a widget that has none of its own.
class ClickWatcher : public QObject {
public:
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
        return false;
    }

private:
    std::function<void()> m_onClick;
};

}  // namespace

Form1::Form1(const ManagerServices &services)
    : Form(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_services(services)
{
    createControls();
    createMenus();
    placeSurface();
    nameForScreenReaders(*this);
    m_noteWatch = new NoteFileWatcher(m_services.reminders.programFolder, this);
    connect(m_noteWatch, &NoteFileWatcher::savedElsewhere, this, &Form1::onNoteSavedElsewhere);
    m_forms = std::make_unique<ReminderForms>(m_services.reminders,
                                              MainWindowControls{this, Label2, Label3, munautorun});
    if (m_services.trayIcon)
        connect(m_services.trayIcon, &TrayIcon::callback, this, &Form1::onTrayCallback);
}

Form1::~Form1() = default;

Form2 *Form1::aboutBox() const
{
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
    TreeView1->setIconSize(QSize(16, 16));
    Twips::place(TreeView1, 180, 120, 1695, 2175);
    connect(TreeView1, &QTreeWidget::itemClicked, this, &Form1::onTreeView1Click);
    new KeyClickWatcher(TreeView1, [this] { onTreeView1Click(); });

    Text1 = new QPlainTextEdit(surface);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Twips::place(Text1, 2040, 120, 3795, 2175);
    new TabTyper(Text1);
    new ClickWatcher(Text1->viewport(), [this] { setStatus(QStringLiteral("就绪")); });
    new ClickWatcher(surface, [this] { setStatus(QStringLiteral("就绪")); });

    const auto addButton = [&](const QString &caption, const QString &tip, int left) {
        auto *button = new QPushButton(caption, surface);
        button->setToolTip(tip);
        button->setAutoDefault(false);
        Twips::place(button, left, 2460, 1215, 375);
        return button;
    };
    Command3 = addButton(QStringLiteral("隐藏窗体"), QStringLiteral("隐藏窗体至托盘 Ctrl+H"), 180);
    Command1 = addButton(QStringLiteral("保存"), QStringLiteral("保存便条内容"), 3120);
    Command2 = addButton(QStringLiteral("退出"), QStringLiteral("退出程序"), 4560);
    connect(Command3, &QPushButton::clicked, this, &Form1::HideToTray);
    connect(Command1, &QPushButton::clicked, this, &Form1::SaveNote);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    // Command2 is the window's cancel button: Esc presses it.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, Command2,
            &QPushButton::click);

    Label2 = new QLabel(QStringLiteral("ts"), surface);
    Label2->setFrameStyle(QFrame::Box | QFrame::Plain);
    Twips::place(Label2, 0, 2940, 4110, 255);
    Label1 = new Label({}, surface);
    Label1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setFont(chineseFont(QStringLiteral("Times New Roman"), 9));
    Label1->setMouseTracking(true);
    Twips::place(Label1, 4140, 2940, 1845, 255);
    connect(Label1, &Label::mouseMoved, this, &Form1::onLabel1MouseMove);
    Label3 = new QLabel(QStringLiteral("1"), surface);
    Twips::place(Label3, 0, 300, 195, 195);
    Label3->setVisible(false);

    // The clock runs from the window's creation, ticking as each second begins.
    Timer1 = addTimer(1000, true);
    Timer1->alignToWallClock();
    connect(Timer1, &FormTimer::timer, this, &Form1::onTimer1Timer);

    for (const char *picture : {"tree_note", "tree_settings", "tree_view", "tree_root"})
        ImageList1.append(pictureIcon(QStringLiteral(":/manager/%1.picture").arg(QLatin1String(picture))));
}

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
    const int menuHeight = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, Twips::toPixelsX(6015), menuHeight);
    m_surface->setGeometry(0, menuHeight, Twips::toPixelsX(6015), Twips::toPixelsY(3195));
    setFixedSize(Twips::toPixelsX(6015), menuHeight + Twips::toPixelsY(3195));
    move(Twips::toPixelsX(5160), Twips::toPixelsY(3945));
}

void Form1::createMenus()
{
    munfile = menuBar->addMenu(QStringLiteral("文件(&F)"));
    munload = munfile->addMenu(QStringLiteral("载入(&L)"));
    munpaper1 = munload->addAction(QStringLiteral("便条一"), this, [this] { LoadSlot(1); });
    munpaper2 = munload->addAction(QStringLiteral("便条二"), this, [this] { LoadSlot(2); });
    munpaper3 = munload->addAction(QStringLiteral("便条三"), this, [this] { LoadSlot(3); });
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
    connect(munconfig, &QMenu::aboutToShow, this, [this] { setStatus(QStringLiteral("包含对程序各种设置的命令")); });
    connect(muna, &QMenu::aboutToShow, this, [this] { setStatus(QStringLiteral("包含显示帮助的命令")); });

    // The tray menu: never in the menu bar, only popped up by the tray icon.
    munsys = new QMenu(QStringLiteral("系统托盘"), this);
    munsysopenCD = munsys->addAction(QStringLiteral("打开光驱"), this, [this] {
        if (m_services.cdTray)
            m_services.cdTray->open();
    });
    munsyscloseCD = munsys->addAction(QStringLiteral("关闭光驱"), this, [this] {
        if (m_services.cdTray)
            m_services.cdTray->close();
    });
    munsys->addSeparator();
    munsysfsorh = addItem(munsys, QStringLiteral("显示窗体(&H)"), &Form1::ToggleMainWindow);
    munsys->addSeparator();
    munsysoption = addItem(munsys, QStringLiteral("设置(&O)..."), &Form1::onSettingsClick);
    munsys->addSeparator();
    munsysap = addItem(munsys, QStringLiteral("关于Kivora(&A)..."), &Form1::onAboutClick);
    munsysexit = munsys->addAction(QStringLiteral("退出(&X)"), this, &QWidget::close);
}

void Form1::createTree()
{
    const auto addNode = [&](QTreeWidgetItem *parent, const QString &text, int number, int picture) {
        auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeView1);
        node->setText(0, text);
        node->setData(0, Qt::UserRole, number);
        node->setIcon(0, ImageList1.value(picture - 1));
        return node;
    };
    QTreeWidgetItem *root = addNode(nullptr, QStringLiteral("Kivora2.2"), 1, 4);
    addNode(root, QStringLiteral("便条一"), 2, 1);
    addNode(root, QStringLiteral("便条二"), 3, 1);
    addNode(root, QStringLiteral("便条三"), 4, 1);
    addNode(nullptr, QStringLiteral("设置"), 5, 2);
    addNode(nullptr, QStringLiteral("查看便条"), 6, 3);
}

// ---- Start ---------------------------------------------------------------------------

void Form1::onLoad()
{
    if (!slogo())
        return;
    if (m_services.trayIcon) {
        m_services.trayIcon->add(trayData(QStringLiteral("欢迎使用Kivora")));
        if (!m_services.trayIcon->hostAvailable())
            watchForLateTray();
    }
    applyStartRecords();
    createTree();
    Label3->setText(QStringLiteral("0"));
}

bool Form1::slogo()
{
    hide();
    Form3 splash;
    splash.showModeless();
    // The splash waits on the real clock, whatever clock the reminders are given.
    delay(m_services.splashSeconds, SystemClock());
    splash.unload();
    if (ProgramEnd::ending())
        return false;
    show();
    return true;
}

void Form1::applyStartRecords()
{
    const SettingsRecordFile records(m_services.reminders.programFolder);
    const int startHidden = records.numericValue(SettingsRecord::ManagerAutostart);
    if (startHidden == 1) {
        hideWindow();
        munsysfsorh->setText(kShowWindowCaption);
    } else if (startHidden == 0) {
        show();
        munsysfsorh->setText(kHideWindowCaption);
    }
    m_forms->logOnStart().takeNoteStartFromRecord();
    m_editSlot = static_cast<std::int16_t>(records.numericValue(SettingsRecord::CurrentNote));
    if (isNoteSlot(m_editSlot))
        LoadSlot(m_editSlot);
    if (records.numericValue(SettingsRecord::ReminderNote) != 0)
        m_forms->loadForm5();
}

// ---- Editor --------------------------------------------------------------------------

void Form1::setStatus(const QString &text)
{
    Label2->setText(text);
}

QString Form1::editorText() const
{
    return Text1->toPlainText();
}

void Form1::LoadSlot(int slot)
{
    m_editSlot = static_cast<std::int16_t>(slot);
    m_noteWatch->follow(slot);
    const NoteFile notes(m_services.reminders.programFolder, *m_services.reminders.clock);
    const LoadedNote loaded = notes.load(slot);
    m_note = loaded.record;
    Text1->setPlainText(noteTextForEditor(m_note.noteText));
    m_savedEditorText = editorText();
    applyNoteFont();
    if (loaded.tooLarge) {
        setStatus(QStringLiteral("便条%1的文件太大，无法打开").arg(noteNumeral(slot)));
        MsgBox::warnTooLargeNoteSoon(this, notes.pathOf(slot));
        return;
    }
    setStatus(QStringLiteral("便条%1载入").arg(noteNumeral(slot)));
}

void Form1::applyNoteFont()
{
    QFont font = Text1->font();
    if (!m_note.fontName.empty())
        font = chineseFont(QString::fromStdString(m_note.fontName), font.pointSizeF());
    if (isUsableFontSize(m_note.fontSize))
        font.setPointSizeF(m_note.fontSize);
    font.setBold(m_note.fontBold);
    font.setItalic(m_note.fontItalic);
    Text1->setFont(font);
}

bool Form1::SaveNote()
{
    return writeNote(true);
}

bool Form1::writeNote(bool reportSaved)
{
    if (!isNoteSlot(m_editSlot)) {
        MsgBox::show(this, QStringLiteral("还没有载入便条，文字没有保存。请先从“载入”菜单选一张便条。"),
                     MsgBoxStyle::OkWarning, QStringLiteral("注意"));
        return false;
    }
    NoteRecord record = m_note;
    record.noteText = noteTextForFile(editorText());
    // The size the note is shown at, also when its file had none to give.
    record.fontSize = static_cast<float>(Text1->font().pointSizeF());
    const NoteSaveResult result =
        NoteFile(m_services.reminders.programFolder, *m_services.reminders.clock).save(m_editSlot, record);
    if (!result.saved()) {
        MsgBox::warnWriteFailure(this, QStringLiteral("便条没有保存，刚才输入的文字仍在编辑框中。"), result.note);
        return false;
    }
    m_note = record;
    m_savedEditorText = editorText();
    m_noteWatch->knowWritten(result.writtenBytes);
    if (!result.madeCurrent()) {
        MsgBox::warnWriteFailure(
            this, QStringLiteral("便条已经保存，但没能把它记为当前便条，下次打开时可能显示另一张便条。"),
            result.currentNote);
    }
    if (reportSaved)
        setStatus(QStringLiteral("已保存"));
    return true;
}

void Form1::onNoteSavedElsewhere(NoteSlot slot)
{
    // An open question (this one, or the exit questions) is answered first; its answer
    // decides about the text in the editor.
    if (slot != m_editSlot || m_askingToFollow || !ProgramEnd::running())
        return;
    if (hasUnsavedText() && !userAgreesToReplaceEdits())
        return;  // the editor keeps the user's words; a save writes them over the other
    if (slot != m_editSlot)
        return;
    LoadSlot(slot);
    setStatus(QStringLiteral("便条%1已在便条窗口中修改，已重新载入").arg(noteNumeral(slot)));
}

bool Form1::userAgreesToReplaceEdits()
{
    const QString question = QStringLiteral("便条%1已在便条窗口中修改并保存。要载入新内容吗？\r\n"
                                            "选“是”将载入新内容，这里未保存的修改将会丢失；"
                                            "选“否”将保留这里的修改。")
                                 .arg(noteNumeral(m_editSlot));
    m_askingToFollow = true;
    const MsgBoxAnswer answer = MsgBox::show(this, question, MsgBoxStyle::YesNoQuestion, QStringLiteral("提示"));
    m_askingToFollow = false;
    return answer == MsgBoxAnswer::Yes;
}

void Form1::onTreeView1Click()
{
    const QTreeWidgetItem *node = TreeView1->currentItem();
    if (!node)
        return;
    switch (node->data(0, Qt::UserRole).toInt()) {
    case 2: LoadSlot(1); break;
    case 3: LoadSlot(2); break;
    case 4: LoadSlot(3); break;
    case 5: onSettingsClick(); break;
    case 6: onViewNoteClick(); break;
    default: break;
    }
}

void Form1::onColourClick()
{
    if (!m_services.chooseColour)
        return;
    if (const auto colour = m_services.chooseColour(this, kPresetColour))
        m_note.backColor = windowsColour(*colour);
}

void Form1::onFontClick()
{
    if (!m_services.chooseFont)
        return;
    const auto chosen = m_services.chooseFont(this);
    if (!chosen)
        return;
    QFont font = Text1->font();
    if (!chosen->family().isEmpty())
        font.setFamily(chosen->family());
    font.setPointSizeF(chosen->pointSizeF());
    font.setBold(chosen->bold());
    font.setItalic(chosen->italic());
    Text1->setFont(font);
    m_note.fontName = Text1->font().family().toStdString();
    m_note.fontSize = static_cast<float>(Text1->font().pointSizeF());
    m_note.fontBold = Text1->font().bold();
    m_note.fontItalic = Text1->font().italic();
}

void Form1::onTimer1Timer()
{
    Label1->setText(QString::fromStdString(m_services.reminders.clock->now().timeText()));
}

void Form1::onLabel1MouseMove()
{
    const LocalDateTime now = m_services.reminders.clock->now();
    Label1->setText(QString::fromStdString(now.dateText() + " " + weekdayText(now.weekday())));
}

// ---- Commands ------------------------------------------------------------------------

void Form1::onSettingsClick()
{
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
    if (m_aboutBox)
        return;
    auto *box = new Form2(this);
    m_aboutBox = box;
    connect(box, &Form::unloaded, box, &QObject::deleteLater);
    box->showModeless();
    setEnabled(false);
}

void Form1::onAutorunClick()
{
    m_forms->logOnStart().toggleNoteStart(this);
}

// ---- Tray and visibility -------------------------------------------------------------

TrayData Form1::trayData(const QString &balloon) const
{
    return TrayData{kTitle, kTitle, balloon, 10000};
}

void Form1::watchForLateTray()
{
    m_trayWatch = new QTimer(this);
    m_trayWatch->setInterval(kTrayWatchIntervalMs);
    connect(m_trayWatch, &QTimer::timeout, this, [this] {
        if (m_services.trayIcon->hostAvailable()) {
            m_trayWatch->stop();
            m_services.trayIcon->add(trayData(QStringLiteral("欢迎使用Kivora")));
            if (isMinimized() && munsysfsorh->text() == kShowWindowCaption)
                hide();  // the window waited minimised for the tray it hides to
        } else if (++m_trayChecks >= kTrayWatchChecks) {
            m_trayWatch->stop();
        }
    });
    m_trayWatch->start();
}

// Hiding needs a notification area to come back from; without one the window is
// minimised, so the user can still reach it from the task bar.
void Form1::hideWindow()
{
    if (!m_services.trayIcon || m_services.trayIcon->hostAvailable()) {
        hide();
    } else {
        show();
        setWindowState(windowState() | Qt::WindowMinimized);
    }
}

void Form1::showWindow()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void Form1::HideToTray()
{
    hideWindow();
    munsysfsorh->setText(kShowWindowCaption);
    if (m_services.trayIcon)
        m_services.trayIcon->modify(trayData(QStringLiteral("主窗体已隐藏 可选择托盘图标菜单显示窗体命令还原")));
}

void Form1::ToggleMainWindow()
{
    if (munsysfsorh->text() == kShowWindowCaption) {
        showWindow();
        munsysfsorh->setText(kHideWindowCaption);
    } else if (munsysfsorh->text() == kHideWindowCaption) {
        HideToTray();
    }
}

void Form1::bringToFront()
{
    showWindow();
    if (munsysfsorh->text() == kShowWindowCaption)
        munsysfsorh->setText(kHideWindowCaption);
}

void Form1::onTrayCallback(int mouseMessage)
{
    if ((mouseMessage == kTrayLeftButtonUp || mouseMessage == kTrayRightButtonUp) && m_services.popUpMenu)
        m_services.popUpMenu(munsys, QCursor::pos());
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

// ---- Exit ----------------------------------------------------------------------------

void Form1::onQueryUnload(bool &cancel)
{
    if (!ProgramEnd::ending()) {
        // The exit questions decide; an end they confirm unloads every form, this one too.
        if (!ProgramEnd::requestByUser([this] { return confirmEnd(); }))
            cancel = true;
        return;
    }
    // The end unloads every form; the reminder form through its keeper, which forgets it.
    m_forms->unloadForm5();
    if (m_services.trayIcon)
        m_services.trayIcon->remove();
}

bool Form1::hasUnsavedText() const
{
    return editorText() != m_savedEditorText;
}

bool Form1::confirmEnd()
{
    if (hasUnsavedText()) {
        const QString question = QStringLiteral("是否保存对便条%1的修改?").arg(m_editSlot);
        if (MsgBox::show(this, question, MsgBoxStyle::YesNoQuestion, QStringLiteral("提示")) == MsgBoxAnswer::Yes &&
            !writeNote(false))
            return false;  // the text that could not be saved stays in the editor
    }
    if (ProgramEnd::askedBySystem())
        return true;  // the reminder cannot be kept anyway
    const SettingsRecordFile records(m_services.reminders.programFolder);
    if (records.numericValue(SettingsRecord::ReminderNote) == 0)
        return true;
    const QString warning = QStringLiteral("您还有定时提醒任务正在运行,如果退出程序,定时提醒任务将无法完成\r\n"
                                           "选“是”将退出程序,选“否”将隐藏程序窗口");
    if (MsgBox::show(this, warning, MsgBoxStyle::YesNoQuestion, QStringLiteral("提示")) == MsgBoxAnswer::Yes ||
        ProgramEnd::askedBySystem())
        return true;
    hideWindow();
    munsysfsorh->setText(kShowWindowCaption);
    return false;
}

void Form1::endOnRequest()
{
    ProgramEnd::requestBySystem([this] { return confirmEnd(); });
}

bool Form1::allowSessionEnd(bool mayAsk)
{
    // Where no question can be asked, unsaved text stops the log-out rather than be lost.
    if (!mayAsk)
        return !hasUnsavedText();
    if (ProgramEnd::questionsOpen()) {
        // They are not asked again; once answered they end the program.
        if (hasUnsavedText())
            return false;
        endOnRequest();
        return true;
    }
    endOnRequest();
    return ProgramEnd::ending();
}

void Form1::onCommitData(QSessionManager &manager)
{
    const bool mayAsk = manager.allowsInteraction();
    const bool allowed = allowSessionEnd(mayAsk);
    if (mayAsk)
        manager.release();
    if (!allowed)
        manager.cancel();
}

}  // namespace kivora::manager
