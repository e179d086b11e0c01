/*
 * Reports a reminder that was missed before the watch started, and rings again ten minutes later
 * when the user asks for it. Watch events feed the current time to m_missed, which decides on a
 * missed ring at the start. Notification buttons come back through actionChosen; put-off rings
 * wait in m_putOff, in memory only, until the timer finds them due.
 */
#include "manager/laterings.h"

#include "app/notenames.h"
#include "core/time/clock.h"
#include "manager/reminderforms.h"
#include "platform/desktop/desktopnotifier.h"

#include <algorithm>

namespace kivora::manager {
namespace {

constexpr long long kPutOffSeconds = 10 * 60;

}  // namespace

LateRings::LateRings(ReminderForms &forms) : m_forms(forms), m_missed(forms.services().dataFolder)
{
    // Put-off rings are checked against the wall clock, so a suspended machine rings them on waking.
    m_putOffTimer.setInterval(1000);
    QObject::connect(&m_putOffTimer, &QTimer::timeout, [this] { ringPutOff(); });
    if (DesktopNotifier *notifier = forms.services().notifier) {
        notifier->offerActions({{kShowNote, "查看便条"}, {kRingLater, "10分钟后提醒"}},
                               [this](int slot, const std::string &key) { actionChosen(slot, key); });
    }
}

LateRings::~LateRings()
{
    // The callback holds this object's address, so it is withdrawn before the object goes.
    if (DesktopNotifier *notifier = m_forms.services().notifier)
        notifier->offerActions({}, nullptr);
    // If no watch ever started, the earlier record is left alone.
    if (m_watched && m_forms.services().clock)
        m_missed.record(m_forms.services().clock->now());
}

void LateRings::watchStarts(int slot, const std::string &entry)
{
    if (!m_forms.services().clock)
        return;
    m_watched = true;
    const LocalDateTime now = m_forms.services().clock->now();
    // A missed ring is looked for only while m_starting is set; later starts just record the time.
    if (!m_starting) {
        m_missed.record(now);
        return;
    }
    const auto missed = m_missed.watchStarts(entry, now);
    if (!missed)
        return;
    const QString due = QStringLiteral("%1:%2").arg(missed->hour).arg(missed->minute, 2, 10, QLatin1Char('0'));
    ring(slot, QStringLiteral("便条%1的定时提醒（%2）已错过").arg(noteNumeral(slot), due));
}

void LateRings::watchPasses()
{
    if (m_forms.services().clock)
        m_missed.watchPasses(m_forms.services().clock->now());
}

void LateRings::rang()
{
    if (m_watched && m_forms.services().clock)
        m_missed.record(m_forms.services().clock->now());
}

void LateRings::actionChosen(int slot, const std::string &key)
{
    if (key == kShowNote) {
        m_forms.startNoteWindowFor(slot);
    } else if (key == kRingLater && m_forms.services().clock) {
        m_putOff.emplace_back(slot, m_forms.services().clock->now().wallSeconds() + kPutOffSeconds);
        m_putOffTimer.start();
    }
}

void LateRings::ringPutOff()
{
    // The clock needs no null test: the timer starts only after actionChosen has found one.
    const long long now = m_forms.services().clock->now().wallSeconds();
    // Moves due rings to the end, keeping their order. At 1000, times 900, 1500 and 1000 leave
    // 1500 waiting and ring the other two.
    const auto due = std::stable_partition(m_putOff.begin(), m_putOff.end(),
                                           [now](const auto &putOff) { return putOff.second > now; });
    // Copied out and erased before ringing, so a ring that leads to another put-off cannot upset
    // the loop.
    const std::vector<std::pair<int, long long>> ringing(due, m_putOff.end());
    m_putOff.erase(due, m_putOff.end());
    if (m_putOff.empty())
        m_putOffTimer.stop();
    for (const auto &[slot, second] : ringing)
        ring(slot, {});
}

void LateRings::ring(int slot, const QString &title)
{
    m_forms.ring(slot, title);
}

}  // namespace kivora::manager
