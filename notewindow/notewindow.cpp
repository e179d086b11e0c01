#include "notewindow/notewindow.h"

#include "core/files/leftbehindtemporaries.h"
#include "notewindow/form1.h"

namespace kivora::notewindow {

NoteWindow::NoteWindow(const NoteWindowServices &services) : m_services(services)
{
}

NoteWindow::~NoteWindow()
{
    delete m_form;
}

Form1 *NoteWindow::createForm()
{
    auto *form = new Form1(m_services);
    connect(form, &Form1::reloadRequested, this, &NoteWindow::reload, Qt::QueuedConnection);
    return form;
}

bool NoteWindow::start()
{
    m_form = createForm();
    m_form->load();
    if (m_form->refusedAsSecondInstance())
        return false;
    // The reminded note is shown once; a reload after a save opens on the saved note.
    m_services.reminderNote.reset();
    m_services.damagedFilesTold = true;
    m_form->show();
    removeLeftBehindTemporariesIn(m_services.dataFolder);
    return true;
}

void NoteWindow::reload()
{
    Form1 *old = m_form;
    // The old window goes first, so the new one is a fresh window on the screen; the
    // new one is loaded before the old is unloaded, so the program does not end between.
    if (old)
        old->hide();
    m_form = createForm();
    m_form->load();
    if (old) {
        old->unload();
        old->deleteLater();
    }
    m_form->show();
}

}  // namespace kivora::notewindow
