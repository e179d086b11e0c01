/*
 * Builds the two reminder forms on demand, handing each a reference to this object. A form that
 * reports unloaded is freed by deleteLater once control is back in the event loop, so a later load
 * starts from a fresh one. Creating a Form5 first unloads the one before it.
 */
#include "reminderforms.h"

#include "form4.h"
#include "form5.h"
#include "framework/notenames.h"
#include "framework/processstarter.h"
#include "framework/programinfo.h"

#include <QLabel>

namespace kivora {

ReminderForms::ReminderForms(const ReminderServices &services, const MainWindowControls &mainWindow)
    : m_services(services), m_mainWindow(mainWindow), m_logOnStart(services, mainWindow)
{
}

ReminderForms::~ReminderForms()
{
    delete m_form5;
    delete m_form4;
}

Form5 *ReminderForms::form5() const
{
    return m_form5;
}

Form4 *ReminderForms::form4() const
{
    return m_form4;
}

Form5 *ReminderForms::createForm5()
{
    unloadForm5();
    m_form5 = new Form5(*this);
    // An unloaded form is gone for good; the next load builds it anew.
    QObject::connect(m_form5, &Form::unloaded, m_form5, &QObject::deleteLater);
    return m_form5;
}

void ReminderForms::startNoteWindow()
{
    if (m_services.processStarter)
        m_services.processStarter->start({fromFilesystemPath(programFile(m_services.programFolder, "kv2")), {}});
}

void ReminderForms::reportArmed(int slot)
{
    if (m_mainWindow.Label2)
        m_mainWindow.Label2->setText(QStringLiteral("便条%1定时提醒已开启").arg(noteNumeral(slot)));
}

void ReminderForms::loadForm5()
{
    createForm5()->load();
}

void ReminderForms::unloadForm5()
{
    if (m_form5)
        m_form5->unload();
    // deleteLater frees the form later, so the pointer is dropped here and form5() gives null from
    // now on.
    m_form5 = nullptr;
}

void ReminderForms::showForm5Modal()
{
    createForm5()->showModal();
}

void ReminderForms::showForm4Modal()
{
    // A call while a Form4 is still loaded does nothing, so a second one is not stacked on it.
    if (m_form4 && m_form4->isLoaded())
        return;
    auto *form4 = new Form4(*this);
    m_form4 = form4;
    QObject::connect(form4, &Form::unloaded, form4, &QObject::deleteLater);
    form4->showModal();
}

}  // namespace kivora
