#include "formtimer.h"

namespace kivora {

FormTimer::FormTimer(QObject *parent, int intervalMs, bool enabled)
    : QObject(parent), m_intervalMs(intervalMs), m_enabled(enabled)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &FormTimer::onTimeout);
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

void FormTimer::onTimeout()
{
    if (m_inTick)  // a message box opened by the previous tick is still up
        return;
    m_inTick = true;
    Q_EMIT timer();
    m_inTick = false;
}

}  // namespace kivora
