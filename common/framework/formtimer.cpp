#include "formtimer.h"

namespace kivora {

FormTimer::FormTimer(QObject *parent, int intervalMs, bool enabled)
    : QObject(parent), m_intervalMs(intervalMs), m_enabled(enabled)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    // Qt never delivers a timer's timeout again while its previous one is still being
    // handled (a message box opened by a tick runs a nested event loop), so ticks of
    // one timer cannot overlap.
    connect(&m_timer, &QTimer::timeout, this, &FormTimer::timer);
    restart();
}

void FormTimer::setInterval(int intervalMs)
{
    m_intervalMs = intervalMs;
    restart();
}

void FormTimer::setEnabled(bool enabled)
{
    m_enabled = enabled;
    restart();
}

void FormTimer::destroy()
{
    m_destroyed = true;
    m_timer.stop();
}

void FormTimer::restart()
{
    m_timer.stop();
    if (m_enabled && m_intervalMs > 0 && !m_destroyed)
        m_timer.start(m_intervalMs);
}

}  // namespace kivora
