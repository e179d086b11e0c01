#include "manager/reminderforms.h"

#include "app/notenames.h"
#include "app/notetext.h"
#include "app/remindernoteargument.h"
#include "core/formats/notefile.h"
#include "core/formats/settingsrecordfile.h"
#include "framework/msgbox.h"
#include "framework/programinfo.h"
#include "manager/form4.h"
#include "manager/form5.h"
#include "platform/desktop/desktopnotifier.h"
#include "platform/window/processstarter.h"

#include <QLabel>

namespace kivora::manager {
namespace {

// The first line that shows anything, so a note opening with an empty line still says
// what it is about.
QString firstLineOf(const QString &text)
{
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            return line.trimmed();
    }
    return {};
}

}  // namespace

ReminderForms::ReminderForms(const ReminderServices &services, const MainWindowControls &mainWindow)
    : m_services(services), m_mainWindow(mainWindow), m_logOnStart(services, mainWindow),
      m_lateRings(std::make_unique<LateRings>(*this))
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

bool ReminderForms::startNoteWindow()
{
    // A reminder whose window never took its note must not make this one open on it.
    const SettingsRecordFile records(m_services.programFolder);
    if (records.numericValue(SettingsRecord::ShowReminderNote) == 1)
        records.write(SettingsRecord::ShowReminderNote, 0);
    return startNoteWindowWith({});
}

bool ReminderForms::startNoteWindowFor(int reminderSlot)
{
    return startNoteWindowWith(reminderNoteArguments(reminderSlot));
}

bool ReminderForms::startNoteWindowWith(const QStringList &arguments)
{
    return m_services.processStarter
           && m_services.processStarter->start(
               {fromFilesystemPath(programFile(m_services.programFolder, "kv2")), arguments});
}

void ReminderForms::announceReminder(int slot, const QString &title)
{
    m_lateRings->rang();
    if (!m_services.notifier || !m_services.clock)
        return;
    const LoadedNote note = NoteFile(m_services.programFolder, *m_services.clock).load(slot);
    const QString shown = title.isEmpty() ? QStringLiteral("便条%1定时提醒").arg(noteNumeral(slot)) : title;
    try {
        m_services.notifier->notify(slot, shown.toStdString(),
                                    firstLineOf(noteTextForEditor(note.record.noteText)).toStdString());
    } catch (const std::exception &) {
        // The doorbell and the note window still tell the user.
    }
}

void ReminderForms::reportReminderNotShown(int slot)
{
    const QString numeral = noteNumeral(slot);
    if (m_mainWindow.Label2)
        m_mainWindow.Label2->setText(QStringLiteral("便条%1定时提醒：便条窗口没能打开").arg(numeral));
    MsgBox::show(m_mainWindow.owner,
                 QStringLiteral("定时提醒的时间到了，但没能打开便条窗口。请在主窗口中查看便条%1。").arg(numeral),
                 MsgBoxStyle::OkWarning, QStringLiteral("注意"));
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
    m_form5 = nullptr;
}

void ReminderForms::showForm5Modal()
{
    createForm5()->showModal();
}

DueSeconds &ReminderForms::reminderWatch(int slot, const std::string &entry, const LocalDateTime &now)
{
    if (!m_watch || m_watch->slot != slot || m_watch->seconds.entry() != entry)
        m_watch.emplace(Watch{slot, DueSeconds(entry, now)});
    return m_watch->seconds;
}

void ReminderForms::showForm4Modal()
{
    if (m_form4 && m_form4->isLoaded())
        return;
    auto *form4 = new Form4(*this);
    m_form4 = form4;
    QObject::connect(form4, &Form::unloaded, form4, &QObject::deleteLater);
    // A reminder the dialog switched off is not owed the seconds it was open for.
    QObject::connect(form4, &Form::unloaded, form4, [this] {
        if (SettingsRecordFile(m_services.programFolder).numericValue(SettingsRecord::ReminderNote) == 0)
            m_watch.reset();
    });
    form4->showModal();
}

}  // namespace kivora::manager
