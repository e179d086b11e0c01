#pragma once

#include <QObject>
#include <QTimer>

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
    // An unloaded form's timers never tick again.
    void destroy();

Q_SIGNALS:
    void timer();

private:
    void restart();
    void tick();
    int msToNextBoundary() const;

    QTimer m_timer;
    int m_intervalMs;
    bool m_enabled;
    bool m_aligned = false;
    bool m_destroyed = false;
};

}  // namespace kivora
