/*
 * Turns a one-second timer into a reminder alarm: arming reads the slot and its schedule entry
 * from the data folder, and each tick asks the kept DueSeconds whether a due second has come.
 * Arming stops the timer first and restarts it for a nonzero slot.
 */
#include "manager/reminderwatch.h"

#include "core/formats/noteslot.h"
#include "core/formats/settingsrecordfile.h"
#include "core/reminders/reminderschedulefile.h"
#include "core/time/clock.h"
#include "framework/formtimer.h"

namespace kivora::manager {

ReminderWatch::ReminderWatch(std::filesystem::path dataFolder, const Clock &clock)
    : m_dataFolder(std::move(dataFolder)), m_clock(clock)
{
    Timer1 = new FormTimer(this, 1000, false);
    connect(Timer1, &FormTimer::timer, this, &ReminderWatch::onTimer1Timer);
}

void ReminderWatch::arm()
{
    stop();
    m_armedSlot = SettingsRecordFile(m_dataFolder).numericValue(SettingsRecord::ReminderNote);
    m_armedEntry =
        isNoteSlot(m_armedSlot) ? ReminderScheduleFile(m_dataFolder).read().entry(m_armedSlot) : std::string();
    if (m_armedSlot == 0)
        return;
    if (!m_checked || m_checked->slot != m_armedSlot || m_checked->seconds.entry() != m_armedEntry)
        m_checked.emplace(Checked{m_armedSlot, DueSeconds(m_armedEntry, m_clock.now())});
    // Ticks come as each second of the clock begins, so a reminder rings on time.
    Timer1->alignToWallClock();
    Timer1->setEnabled(true);
    Q_EMIT started(m_armedSlot);
}

void ReminderWatch::stop()
{
    Timer1->setEnabled(false);
}

void ReminderWatch::forget()
{
    m_checked.reset();
}

void ReminderWatch::onTimer1Timer()
{
    // A tick delivered after stop() is dropped here, so neither signal goes out.
    if (!Timer1->isEnabled())
        return;
    Q_EMIT ticked();
    // Looked at after ticked() went out: a directly connected receiver that calls forget() there
    // suppresses due().
    if (m_checked && m_checked->seconds.ringsNow(m_clock.now()))
        Q_EMIT due(m_armedSlot);
}

}  // namespace kivora::manager
