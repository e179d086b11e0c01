#include "notewindow/form1.h"

#include "notewindow/hovertest.h"
#include "notewindow/noteplacement.h"
#include "notewindow/pindrag.h"
#include "notewindow/screenreadernames.h"
#include "notewindow/tipline.h"

#include "app/companiondocument.h"
#include "app/displayname.h"
#include "app/notefilewatcher.h"
#include "app/notefont.h"
#include "app/notesaver.h"
#include "app/notetext.h"
#include "core/formats/fontsize.h"
#include "core/formats/notechoice.h"
#include "core/formats/notefile.h"
#include "core/formats/notepositionfile.h"
#include "core/formats/notesizelimit.h"
#include "core/formats/settingsrecordfile.h"
#include "core/time/clock.h"
#include "framework/chinesefont.h"
#include "framework/colourvalue.h"
#include "framework/formtimer.h"
#include "framework/label.h"
#include "framework/msgbox.h"
#include "framework/picture.h"
#include "framework/programinfo.h"
#include "framework/twips.h"
#include "platform/window/singleinstance.h"
#include "platform/window/windowkind.h"
#include "platform/window/windowopacity.h"
#include "platform/window/windowposition.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPixmap>
#include <QScreen>

namespace kivora::notewindow {
namespace {

constexpr int kTranslucentAlpha = 120;
constexpr int kOpaqueAlpha = 255;
constexpr int kHoverIntervalMs = 200;
constexpr std::int32_t kDesignBackColor = 12640511;
const QColor kShownLabelColour(255, 0, 0);
const QColor kOtherLabelColour(0, 0, 0);

QString fromUtf8(const std::string &text) { return QString::fromStdString(text); }

void setPaletteColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

void setTextColour(QLabel *label, const QColor &colour)
{
    setPaletteColour(label, QPalette::WindowText, colour);
}

// The picture stretched to the control, scaled down smoothly for the screen's pixel density.
QPixmap stretchedPicture(const QString &resource, QSize size, qreal pixelRatio)
{
    QPixmap stretched = QPixmap::fromImage(
        picture(resource).scaled(size * pixelRatio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    stretched.setDevicePixelRatio(pixelRatio);
    return stretched;
}

}  // namespace

Form1::Form1(const NoteWindowServices &services)
    : Form(nullptr, offTaskbarWindowFlags() | Qt::FramelessWindowHint), m_services(services)
{
    if (!m_services.pointerPosition)
        m_services.pointerPosition = [] { return QCursor::pos(); };
    setAttribute(Qt::WA_DeleteOnClose, false);
    createControls();
    m_noteWatch = new NoteFileWatcher(m_services.dataFolder, this);
    connect(m_noteWatch, &NoteFileWatcher::savedElsewhere, this, &Form1::onNoteSavedElsewhere);
    m_pinDrag = new PinDrag(this, [this](bool moved) { storePosition(moved); });
    Timer1 = addTimer(kHoverIntervalMs, true);
    connect(Timer1, &FormTimer::timer, this, &Form1::onTimer1Timer);
}

Form1::~Form1() = default;

Label *Form1::addLabel(const QString &caption, int left, int top, int width, int height)
{
    auto *label = new Label(caption, this);
    Twips::place(label, left, top, width, height);
    // Only the window's own surface restarts the hover check.
    label->setAttribute(Qt::WA_NoMousePropagation);
    return label;
}

void Form1::createControls()
{
    setWindowTitle(QStringLiteral(" "));
    setWindowIcon(pictureIcon(QStringLiteral(":/notewindow/kv2.picture")));
    setFixedSize(Twips::toPixelsX(3195), Twips::toPixelsY(3855));
    move(Twips::toPixelsX(7875), Twips::toPixelsY(585));
    setAutoFillBackground(true);
    setPaletteColour(this, QPalette::Window, colourFromValue(kDesignBackColor));
    setMouseTracking(true);

    Text1 = new QPlainTextEdit(this);
    Twips::place(Text1, 120, 780, 2955, 2715);
    Text1->setReadOnly(true);
    Text1->setFrameStyle(QFrame::NoFrame);
    Text1->setFocusPolicy(Qt::StrongFocus);
    Text1->setFont(chineseFont(QStringLiteral("宋体"), 9));
    setPaletteColour(Text1, QPalette::Base, colourFromValue(kDesignBackColor));
    Text1->setAttribute(Qt::WA_NoMousePropagation);
    Text1->viewport()->setAttribute(Qt::WA_NoMousePropagation);
    Text1->installEventFilter(this);
    Text1->viewport()->installEventFilter(this);

    // The saved-at and tip lines take a small face so a full stamp fits its line.
    const QFont smallFont = chineseFont(QStringLiteral("宋体"), 8);
    Label2 = addLabel({}, 120, 540, 2895, 195);
    Label2->setFont(smallFont);
    const QFont noteLabelFont = chineseFont(QStringLiteral("黑体"), 10.5);
    Label3 = addLabel(QStringLiteral("1"), 90, 3600, 195, 195);
    Label4 = addLabel(QStringLiteral("2"), 390, 3600, 195, 195);
    Label5 = addLabel(QStringLiteral("3"), 690, 3600, 195, 195);
    for (QLabel *label : {Label3, Label4, Label5}) {
        label->setAlignment(Qt::AlignCenter);
        label->setFont(noteLabelFont);
        setTextColour(label, kOtherLabelColour);
    }
    Label6 = addLabel({}, 990, 3600, 2025, 255);
    Label6->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label6->setFont(smallFont);

    QFont linkFont = chineseFont(QStringLiteral("宋体"), 9);
    linkFont.setUnderline(true);
    Label7 = addLabel(QStringLiteral("帮助"), 2220, 120, 375, 195);
    Label1 = addLabel(QStringLiteral("关闭"), 2760, 120, 375, 195);
    // The design's 195 twips leave no room for the underline of the fonts we install:
    // the text keeps its top and the links grow downwards until the underline shows.
    const QFontMetrics linkMetrics(linkFont);
    const int linkHeight = linkMetrics.ascent() + linkMetrics.underlinePos() + linkMetrics.lineWidth() + 1;
    for (QLabel *label : {Label7, Label1}) {
        label->setFont(linkFont);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->resize(label->width(), std::max(label->height(), linkHeight));
        label->setCursor(Qt::PointingHandCursor);
    }
    connect(Label3, &Label::clickEvent, this, [this] { onNoteLabelClick(1); });
    connect(Label4, &Label::clickEvent, this, [this] { onNoteLabelClick(2); });
    connect(Label5, &Label::clickEvent, this, [this] { onNoteLabelClick(3); });
    connect(Label1, &Label::clickEvent, this, &Form1::onLabel1Click);
    connect(Label7, &Label::clickEvent, this, &Form1::onLabel7Click);
    // Mouse first, yet Tab reaches each of them and Space or Enter clicks it.
    for (Label *label : {Label3, Label4, Label5, Label7, Label1})
        label->actAsButton();
    for (Label *label : {Label3, Label4, Label5})
        label->setChecked(false);  // until a note is shown

    Image1 = new QLabel(this);
    Twips::place(Image1, 1380, 0, 465, 525);
    Image1->setPixmap(stretchedPicture(QStringLiteral(":/notewindow/pushpin.picture"), Image1->size(), devicePixelRatio()));
    Image1->setCursor(Qt::SizeAllCursor);
    Image1->setAttribute(Qt::WA_NoMousePropagation);
    Image1->installEventFilter(this);
    nameForScreenReaders(*this);
}

bool Form1::isInEditMode() const
{
    return !Text1->isReadOnly();
}

// ---- Startup -------------------------------------------------------------------------

void Form1::onLoad()
{
    if (!checkExist()) {
        m_refused = true;
        return;
    }
    const NotePositionFile placeFile(m_services.dataFolder);
    m_storedPosition = placeFile.read();
    move(Twips::toPixelsX(m_storedPosition.left), Twips::toPixelsY(m_storedPosition.top));
    placeOnShow();
    // Once placed: the window system learns the place with the window itself.
    keepOffTaskbar(this);

    const SettingsRecordFile records(m_services.dataFolder);
    // A damaged place file is told of here, once; its refused writes say nothing more.
    m_toldPlaceFileKept = placeFile.tooLarge();
    if (!m_services.damagedFilesTold)
        MsgBox::warnSoon(this, tooLargeFilesNotice({{placeFile.path(), kPositionFileSizeLimit},
                                                    {records.path(), kSettingsFileSizeLimit}}));
    const NoteSlot slot = m_services.reminderNote ? *m_services.reminderNote : noteToOpen(records);
    takeReminderHandOver(records);
    m_shownSlot = slot;
    showNoteContent(slot);
    markShownLabel(slot);
    applyAppearance();
    const LocalDateTime now = m_services.clock->now();
    Label6->setText(fromUtf8(tipLineFor(now.hour, now.second)));
    setAlpha(kTranslucentAlpha);
}

bool Form1::checkExist()
{
    SingleInstance *instance = m_services.singleInstance;
    if (!instance || !instance->anotherInstanceRunning()) {
        if (instance) {
            connect(instance, &SingleInstance::activationRequested, this, &Form1::comeToFront);
            connect(instance, &SingleInstance::noteHandedOver, this, &Form1::onReminderNoteHandedOver);
        }
        return true;
    }
    // Started for a reminder: the running window shows the note instead of this one.
    if (m_services.reminderNote && instance->handOverNote(*m_services.reminderNote)) {
        takeReminderHandOver(SettingsRecordFile(m_services.dataFolder));
        return false;
    }
    // Brought forward on another display (another X session of the user's), the running
    // window would be out of sight: say where it is instead.
    const QString runningOn = instance->runningInstanceDisplay();
    if (DisplayName::isElsewhere(runningOn, m_services.display)) {
        MsgBox::show(nullptr, QStringLiteral("便条窗口已在显示器 %1 上运行，请在那里使用。").arg(runningOn),
                     MsgBoxStyle::OkInformation, QStringLiteral("注意"));
        return false;
    }
    MsgBox::show(nullptr, QStringLiteral("程序已执行"), MsgBoxStyle::OkInformation, QStringLiteral("注意"));
    ProgramInfo::setTitle(QString());
    setWindowTitle(QString());
    instance->activateRunningInstance();
    return false;
}

void Form1::comeToFront()
{
    show();
    raise();
    activateWindow();
}

// The window that opened on the reminded note says so by setting record 6 back, so the
// next plain start opens on the current note again. Nobody else clears it while a
// started window may still be on its way to reading it.
void Form1::takeReminderHandOver(const SettingsRecordFile &records)
{
    if (records.numericValue(SettingsRecord::ShowReminderNote) == 1)
        records.write(SettingsRecord::ShowReminderNote, 0);
}

void Form1::onReminderNoteHandedOver(NoteSlot slot)
{
    // Text being edited stays on screen: switching would throw the user's words away.
    if (isNoteSlot(slot) && !isInEditMode())
        onNoteLabelClick(slot);
    comeToFront();
}

void Form1::showNote(NoteSlot slot)
{
    showNoteContent(slot);
    applyAppearance();
}

void Form1::showNoteContent(NoteSlot slot)
{
    m_noteWatch->follow(slot);
    m_savedElsewhereWhileEditing = false;
    const NoteFile notes(m_services.dataFolder, *m_services.clock);
    const LoadedNote loaded = notes.load(slot);
    m_note = loaded.record;
    m_noteTooLarge = loaded.tooLarge;
    m_fontPoints = wholeFontPoints(m_note.fontSize);
    Label2->setText(savedAtLine());
    Text1->setPlainText(noteTextForEditor(m_note.noteText));
    if (loaded.tooLarge)
        MsgBox::warnTooLargeNoteSoon(this, notes.pathOf(slot));
}

void Form1::applyAppearance()
{
    if (m_note.backColor != 0) {
        setPaletteColour(this, QPalette::Window, colourFromValue(m_note.backColor));
        setPaletteColour(Text1, QPalette::Base, colourFromValue(m_note.backColor));
    }
    // A note that could not be loaded, or whose size no font can take, has no size (0);
    // the text keeps the one it has.
    Text1->setFont(noteFont(Text1->font(), m_note, m_fontPoints));
}

void Form1::markShownLabel(NoteSlot slot)
{
    const Label *shown = slot == 1 ? Label3 : slot == 2 ? Label4 : Label5;
    for (Label *label : {Label3, Label4, Label5}) {
        setTextColour(label, label == shown ? kShownLabelColour : kOtherLabelColour);
        label->setChecked(label == shown);
    }
}

QString Form1::savedAtLine() const
{
    if (m_noteTooLarge)
        return QStringLiteral("便条文件太大，无法打开");
    return QStringLiteral("保存于") + fromUtf8(m_note.savedAt);
}

void Form1::setAlpha(int alpha)
{
    setWindowAlpha(this, alpha);
}

// ---- Hover ---------------------------------------------------------------------------

void Form1::onFormMouseMove()
{
    Timer1->setEnabled(true);
}

QPoint Form1::screenPosition() const
{
    return windowScreenPosition(this);
}

void Form1::onTimer1Timer()
{
    const QPoint pointer = m_services.pointerPosition();
    const QPoint position = screenPosition();
    const TwipsRect window{Twips::fromPixelsX(position.x()), Twips::fromPixelsY(position.y()),
                           Twips::fromPixelsX(width()), Twips::fromPixelsY(height())};
    if (pointerIsOver(pointer.x(), pointer.y(), Twips::perPixelX(), Twips::perPixelY(), window)) {
        setAlpha(kOpaqueAlpha);
        Timer1->setEnabled(false);
    } else {
        setAlpha(kTranslucentAlpha);
    }
}

// ---- Pin -----------------------------------------------------------------------------

void Form1::onImage1MouseDown(Qt::MouseButtons buttons, const QPoint &globalPos)
{
    if (buttons == Qt::LeftButton)
        m_pinDrag->press(globalPos);  // the position is stored when the drag ends
    else
        storePosition(false);
}

QPoint Form1::resetPlace()
{
    const NotePosition reset = NotePosition::reset();
    return {Twips::toPixelsX(reset.left), Twips::toPixelsY(reset.top)};
}

// Wholly on a screen, whatever place is stored; the stored place itself stays.
void Form1::placeOnShow()
{
    QList<NotePlacement::Screen> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens.append({screen->geometry(), screen->availableGeometry()});
    const QPoint shown = NotePlacement::shownAt(QRect(pos(), size()), resetPlace(), screens);
    if (shown != pos())
        move(shown);
}

void Form1::onImage1DblClick()
{
    move(resetPlace());
    placeOnShow();
    // The window system moves the window a moment later; store where it is going. The
    // reset place is stored as such, even where this screen shows it elsewhere.
    writePosition(NotePosition::reset());
}

// A press that moved nothing rewrites the place as stored: where the window was put to
// keep it on the screen is not the user's choice.
void Form1::storePosition(bool moved)
{
    if (!moved) {
        writePosition(m_storedPosition);
        return;
    }
    const QPoint pixels = screenPosition();
    writePosition({static_cast<float>(Twips::fromPixelsY(pixels.y())),
                   static_cast<float>(Twips::fromPixelsX(pixels.x()))});
}

void Form1::writePosition(const NotePosition &position)
{
    m_storedPosition = position;
    // Losing the window's place is not worth interrupting the user for; but a place file
    // that cannot be read is kept rather than written over, and the user hears why, once.
    const WriteResult written = NotePositionFile(m_services.dataFolder).write(position);
    if (!written && written.step == WriteStep::ReadExisting && !m_toldPlaceFileKept) {
        m_toldPlaceFileKept = true;
        MsgBox::warnWriteFailure(this, QStringLiteral("便条位置没有保存。"), written);
    }
}

// ---- Notes, help, close --------------------------------------------------------------

void Form1::onNoteLabelClick(NoteSlot slot)
{
    markShownLabel(slot);
    showNote(slot);
    m_shownSlot = slot;
}

void Form1::onLabel1Click()
{
    unload();
}

void Form1::onLabel7Click()
{
    if (m_services.processStarter)
        CompanionDocument::help(m_services.programFolder).open(this, *m_services.processStarter);
}

// ---- Editing -------------------------------------------------------------------------

void Form1::onText1DblClick()
{
    Text1->setReadOnly(false);
    Text1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Text1->setLineWidth(1);
    Label6->setText(QStringLiteral("按Ctrl+S结束编辑并保存"));
    Label2->setText(QStringLiteral("按Esc键可退出编辑"));
}

void Form1::onText1KeyUp(int key, Qt::KeyboardModifiers modifiers)
{
    modifiers &= ~Qt::KeypadModifier;
    if (isInEditMode() && key == Qt::Key_S && modifiers == Qt::ControlModifier) {
        saveAndReload();
        return;
    }
    if (key == Qt::Key_Escape)
        leaveEditMode();
}

void Form1::saveAndReload()
{
    // A note not saved keeps the user's words on screen, still editable, rather than
    // reloading the old note as if it had been saved.
    const NoteSaver saver(this, NoteFile(m_services.dataFolder, *m_services.clock), *m_noteWatch);
    if (saver.save(m_shownSlot, m_note, *Text1, QStringLiteral("便条没有保存，刚才输入的文字仍在窗口中。")))
        Q_EMIT reloadRequested();
}

void Form1::leaveEditMode()
{
    Text1->setReadOnly(true);
    Text1->setFrameStyle(QFrame::NoFrame);
    Label6->setText(QStringLiteral("可双击文字区域进行编辑"));
    Label2->setText(savedAtLine());
    if (m_savedElsewhereWhileEditing)
        showNote(m_shownSlot);
}

void Form1::onNoteSavedElsewhere(NoteSlot slot)
{
    if (slot != m_shownSlot)
        return;
    // The words being typed stay; the note saved elsewhere comes when editing ends
    // with Esc, and Ctrl+S saves the typed words over it.
    if (isInEditMode()) {
        m_savedElsewhereWhileEditing = true;
        Label2->setText(QStringLiteral("便条已在别处保存，按Esc载入"));
        return;
    }
    showNote(slot);
}

// ---- Window events -------------------------------------------------------------------

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == Image1) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (type == QEvent::MouseButtonPress)
            onImage1MouseDown(mouse->buttons(), mouse->globalPosition().toPoint());
        else if (type == QEvent::MouseMove)
            m_pinDrag->pointerMoved(mouse->globalPosition().toPoint());
        else if (type == QEvent::MouseButtonRelease)
            m_pinDrag->release();
        else if (type == QEvent::MouseButtonDblClick)
            onImage1DblClick();
    } else if (watched == Text1->viewport() && type == QEvent::MouseButtonDblClick) {
        onText1DblClick();
    } else if (watched == Text1 && (type == QEvent::KeyPress || type == QEvent::KeyRelease)) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->isAutoRepeat()) {
            // Held down: one key, one press and one release.
        } else if (type == QEvent::KeyPress) {
            m_keysHeldAtPress[key->key()] = key->modifiers();
        } else {
            // A key counts with the keys held when it went down: a quick typist lets go of
            // Ctrl a moment before S, and Ctrl+S must save all the same.
            const auto held = m_keysHeldAtPress.find(key->key());
            const Qt::KeyboardModifiers modifiers = held != m_keysHeldAtPress.end() ? held->second : key->modifiers();
            if (held != m_keysHeldAtPress.end())
                m_keysHeldAtPress.erase(held);
            onText1KeyUp(key->key(), modifiers);
        }
    }
    return Form::eventFilter(watched, event);
}

void Form1::mouseMoveEvent(QMouseEvent *event)
{
    onFormMouseMove();
    Form::mouseMoveEvent(event);
}

void Form1::moveEvent(QMoveEvent *event)
{
    Form::moveEvent(event);
    m_pinDrag->windowMoved();
}

}  // namespace kivora::notewindow
