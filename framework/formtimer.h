#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace kivora {

// A form's timer: an interval in milliseconds and an enabled flag. It ticks on the
// user-interface thread, also while a message box or a modal form is open, and a tick
// never starts while the previous one is still running. An interval of 0 never ticks.
class FormTimer : public QObject {
    Q_OBJECT

public:
    explicit FormTimer(QObject *parent = nullptr, int intervalMs = 0, bool enabled = false);

    int interval() const { return m_intervalMs; }
    void setInterval(int intervalMs);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // Ticks just after each boundary of the interval on the wall clock (for 1000 ms: as
    // each second of the clock begins) instead of every interval from whenever it
    // started, so its ticks neither drift against the clock nor wake the program apart
    // from other ticks that are aligned the same way.
    void alignToWallClock();
    bool isAlignedToWallClock() const { return m_aligned; }
    // Where an aligned timer reads the wall clock, in milliseconds since 1970; tests hand
    // in a clock of their own.
    void setWallClock(std::function<qint64()> msSinceEpoch);
    // From `nowMs` on the wall clock to just after the next boundary of the interval.
    static int msToNextBoundary(qint64 nowMs, int intervalMs);
    // An unloaded form's timers never tick again.
    void destroy();

Q_SIGNALS:
    void timer();

private:
    void restart();
    void tick();
    QTimer m_timer;
    std::function<qint64()> m_wallClock;
    int m_intervalMs;
    bool m_enabled;
    bool m_aligned = false;
    bool m_destroyed = false;
};

}  // namespace kivora
