/*
 * Runs a window through load, show and unload. Both show methods load first, and closing the
 * window goes through unload, which a query may cancel. FormRegistry is told of each load and
 * unload.
 */
#include "form.h"

#include "formregistry.h"
#include "formtimer.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QPointer>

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
    if (m_loaded)
        return;
    m_loaded = true;  // set first, so a Load that shows its own form does not load it again
    FormRegistry::formLoaded(this);
    onLoad();
}

void Form::showModeless()
{
    load();
    // onLoad may already have unloaded the form, which then must not appear.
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
    // The form may be deleted while the nested loop runs, so members are touched only if it still
    // exists.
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
    if (cancel)
        return false;
    for (FormTimer *timer : findChildren<FormTimer *>())
        timer->destroy();
    // Cleared before hiding and signalling, so a nested unload returns at once.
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

void Form::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A spontaneous hide comes from the window system, such as minimising, and leaves the modal
    // loop running.
    if (m_modalLoop && !event->spontaneous())
        m_modalLoop->quit();
}

}  // namespace kivora
