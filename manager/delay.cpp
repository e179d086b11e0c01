#include "manager/delay.h"

#include "core/time/clock.h"
#include "framework/programend.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cmath>

namespace kivora::manager {
namespace {

constexpr double kSecondsPerDay = 86400.0;

}  // namespace

bool waitIsOver(double start, double now, double seconds)
{
    if (now < start)
        now += kSecondsPerDay;
    return now - start > seconds;
}

void delay(float seconds, const Clock &clock)
{
    const double start = clock.now().secondsSinceMidnight();
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    for (;;) {
        double now = clock.now().secondsSinceMidnight();
        if (waitIsOver(start, now, seconds) || ProgramEnd::ending())
            return;  // nobody waits for a program that ends
        if (now < start)
            now += kSecondsPerDay;
        // Sleep until the wait is over unless an event comes first; a millisecond more
        // makes the next look at the clock find strictly more time passed.
        const double left = seconds - (now - start);
        wake.start(static_cast<int>(std::ceil(std::max(left, 0.0) * 1000.0)) + 1);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

}  // namespace kivora::manager
