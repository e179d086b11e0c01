#include "manager/reminderforms.h"

#include "app/notenames.h"
#include "app/notetext.h"
#include "app/remindernoteargument.h"
#include "core/formats/notefile.h"
#include "core/formats/settingsrecordfile.h"
#include "framework/msgbox.h"
#include "framework/programinfo.h"
#include "platform/desktop/soundplayer.h"
#include "manager/form4.h"
#include "manager/form5.h"
#include "platform/desktop/desktopnotifier.h"
#include "platform/window/processstarter.h"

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

ReminderForms::ReminderForms(const ReminderServices &services, QWidget *owner, MainWindowState &state)
    : m_services(services), m_owner(owner), m_state(state), m_logOnStart(services, state),
      m_watch(services.dataFolder, *services.clock), m_lateRings(std::make_unique<LateRings>(*this))
{
    QObject::connect(&m_watch, &ReminderWatch::due, &m_watch, [this](int slot) { ring(slot); });
    QObject::connect(&m_watch, &ReminderWatch::started, &m_watch,
                     [this](int slot) { m_lateRings->watchStarts(slot, m_watch.armedEntry()); });
    QObject::connect(&m_watch, &ReminderWatch::ticked, &m_watch, [this] { m_lateRings->watchPasses(); });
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
    const SettingsRecordFile records(m_services.dataFolder);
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
    if (!m_services.notifier || !m_services.clock)
        return;
    const LoadedNote note = NoteFile(m_services.dataFolder, *m_services.clock).load(slot);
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
    m_state.setStatus(QStringLiteral("便条%1定时提醒：便条窗口没能打开").arg(numeral));
    MsgBox::show(m_owner,
                 QStringLiteral("定时提醒的时间到了，但没能打开便条窗口。请在主窗口中查看便条%1。").arg(numeral),
                 MsgBoxStyle::OkWarning, QStringLiteral("注意"));
}

void ReminderForms::reportArmed(int slot)
{
    m_state.setStatus(QStringLiteral("便条%1定时提醒已开启").arg(noteNumeral(slot)));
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

void ReminderForms::armWatch()
{
    m_watch.arm();
}

void ReminderForms::scheduleAndArm(QWidget *parent, const ReminderSchedule &schedule, int slot)
{
    if (const WriteResult written = ReminderScheduleFile(m_services.dataFolder).write(schedule); !written) {
        MsgBox::warnWriteFailure(parent, QStringLiteral("定时提醒没有保存。"), written);
    } else if (const WriteResult armed =
                   SettingsRecordFile(m_services.dataFolder).write(SettingsRecord::ReminderNote, slot);
               !armed) {
        MsgBox::warnWriteFailure(parent, QStringLiteral("提醒时间已保存，但没能开启定时提醒。"), armed);
    } else {
        reportArmed(slot);
    }
    armWatch();
}

// The note window gets the reminded note on its command line, which no start time can
// cut short; record 6 still says "reminder" for a note window that reads only the
// records. The window that took the note sets record 6 back, so nothing here clears it
// while that window may still be starting.
void ReminderForms::ring(int slot, const QString &title)
{
    m_lateRings->rang();
    const SettingsRecordFile records(m_services.dataFolder);
    records.write(SettingsRecord::ShowReminderNote, 1);
    if (m_services.sound)
        m_services.sound->play(m_services.programFolder / "doorbell.wav");
    announceReminder(slot, title);
    if (startNoteWindowFor(slot))
        return;
    records.write(SettingsRecord::ShowReminderNote, 0);
    reportReminderNotShown(slot);
}

void ReminderForms::showForm4Modal()
{
    if (m_form4 && m_form4->isLoaded())
        return;
    m_watch.stop();
    auto *form4 = new Form4(*this);
    m_form4 = form4;
    QObject::connect(form4, &Form::unloaded, form4, &QObject::deleteLater);
    // A reminder the dialog switched off is not owed the seconds it was open for.
    QObject::connect(form4, &Form::unloaded, form4, [this] {
        if (SettingsRecordFile(m_services.dataFolder).numericValue(SettingsRecord::ReminderNote) == 0)
            m_watch.forget();
    });
    form4->showModal();
}

}  // namespace kivora::manager
