#include "framework/formtimer.h"

#include <QDateTime>
#include <QPointer>

namespace kivora {
namespace {

// An aligned tick comes this long after the boundary, so it reads the clock inside the
// new second rather than at the very end of the one before.
constexpr int kAfterBoundaryMs = 2;

}  // namespace

FormTimer::FormTimer(QObject *parent, int intervalMs, bool enabled)
    : QObject(parent), m_wallClock(&QDateTime::currentMSecsSinceEpoch), m_intervalMs(intervalMs),
      m_enabled(enabled)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    // Qt never delivers a timer's timeout again while its previous one is still being
    // handled (a message box opened by a tick runs a nested event loop), so ticks of
    // one timer cannot overlap.
    connect(&m_timer, &QTimer::timeout, this, &FormTimer::tick);
    restart();
}

void FormTimer::alignToWallClock()
{
    m_aligned = true;
    m_timer.setSingleShot(true);
    restart();
}

void FormTimer::tick()
{
    const QPointer<FormTimer> self(this);
    Q_EMIT timer();
    // An aligned timer is armed afresh after each tick, once the tick is over, so its
    // ticks cannot overlap either.
    if (self && m_aligned && !m_timer.isActive())
        restart();
}

void FormTimer::setWallClock(std::function<qint64()> msSinceEpoch)
{
    m_wallClock = std::move(msSinceEpoch);
    restart();
}

int FormTimer::msToNextBoundary(qint64 nowMs, int intervalMs)
{
    return static_cast<int>(intervalMs - nowMs % intervalMs) + kAfterBoundaryMs;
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
        m_timer.start(m_aligned ? msToNextBoundary(m_wallClock(), m_intervalMs) : m_intervalMs);
}

}  // namespace kivora
