#include "framework/form.h"

#include "framework/formregistry.h"
#include "framework/formtimer.h"
#include "framework/programend.h"
#include "framework/screenplacement.h"
#include "platform/window/taskbar.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QPointer>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>

namespace kivora {

Form::Form(QWidget *parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
}

Form::~Form()
{
    if (m_loaded)
        FormRegistry::formUnloaded(this);
}

void Form::load()
{
    if (m_loaded || ProgramEnd::ending())
        return;  // nothing comes back once the program ends
    m_loaded = true;  // set first, so a Load that shows its own form does not load it again
    FormRegistry::formLoaded(this);
    onLoad();
}

void Form::showModeless()
{
    load();
    if (m_loaded)
        show();
}

void Form::showModal()
{
    load();
    if (!m_loaded)
        return;
    QEventLoop loop;
    m_modalLoop = &loop;
    QPointer<Form> self(this);
    setWindowModality(Qt::ApplicationModal);
    show();
    loop.exec(QEventLoop::DialogExec);
    if (self) {
        m_modalLoop = nullptr;
        setWindowModality(Qt::NonModal);
    }
}

bool Form::unload()
{
    if (!m_loaded)
        return true;
    bool cancel = false;
    onQueryUnload(cancel);
    if (!m_loaded)
        return true;  // the program's end, which QueryUnload may start, unloaded it meanwhile
    if (cancel)
        return false;
    for (FormTimer *timer : findChildren<FormTimer *>())
        timer->destroy();
    m_loaded = false;
    hide();
    if (m_modalLoop)
        m_modalLoop->quit();
    Q_EMIT unloaded();
    FormRegistry::formUnloaded(this);
    return true;
}

FormTimer *Form::addTimer(int intervalMs, bool enabled)
{
    return new FormTimer(this, intervalMs, enabled);
}

void Form::closeEvent(QCloseEvent *event)
{
    // Closing the window (by the window manager or in code) unloads the form.
    if (m_loaded && (m_refuseClose || !unload()))
        event->ignore();
    else
        event->accept();
}

QWidget *Form::owner() const
{
    if (m_owner)
        return m_owner->window();
    return isWindow() && parentWidget() ? parentWidget()->window() : nullptr;
}

void Form::placeOnShow()
{
    ScreenPlacement::keepOnScreen(this);
}

void Form::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous() || !isWindow())
        return;
    placeOnShow();
    if (QWidget *ownerWindow = owner())
        belongToOwner(ownerWindow);
}

void Form::belongToOwner(QWidget *ownerWindow)
{
    // Runs before the window is mapped, so the window manager sees it as the owner's
    // dialog from the start: stacked above it and without a task-bar entry of its own.
    if (windowHandle() && ownerWindow->winId() && ownerWindow->windowHandle() != windowHandle()->transientParent())
        windowHandle()->setTransientParent(ownerWindow->windowHandle());
    keepOutOfTaskbar(this);
    ownerWindow->installEventFilter(this);
}

void Form::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized() && owner())
        restoreLater();
}

bool Form::eventFilter(QObject *watched, QEvent *event)
{
    // Minimising the owner would take its dialog along, out of the user's reach.
    if (event->type() == QEvent::WindowStateChange && watched == owner() && isVisible() && owner()->isMinimized())
        restoreLater();
    return QWidget::eventFilter(watched, event);
}

void Form::restoreLater()
{
    // Queued: a window state changed back inside its own change notice does not hold.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible())
            return;  // closed meanwhile: the owner is free again
        QWidget *ownerWindow = owner();
        if (ownerWindow && ownerWindow->isVisible() && ownerWindow->isMinimized())
            ownerWindow->setWindowState(ownerWindow->windowState() & ~Qt::WindowMinimized);
        if (isMinimized())
            setWindowState(windowState() & ~Qt::WindowMinimized);
        raise();
        activateWindow();
    });
}

void Form::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (QWidget *ownerWindow = owner(); ownerWindow && !event->spontaneous())
        ownerWindow->removeEventFilter(this);
    if (m_modalLoop && !event->spontaneous())
        m_modalLoop->quit();
}

}  // namespace kivora
