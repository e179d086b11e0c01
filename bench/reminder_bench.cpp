// reminder_bench: the manager's reminder timer in-process on the offscreen platform.
//  1. config.dat and lastwatch.dat writes over an armed hour, driven tick by tick by a
//     clock that runs 3600 times fast: an idle hour, and an hour in which the reminder rings.
//  2. When the armed timer's ticks come, on the real clock: milliseconds after each
//     second's start, over ten ticks.
//  3. How long a due tick takes from its start to the doorbell and to the note
//     window's launch.
#include "core/time/settableclock.h"
#include "core/time/systemclock.h"
#include "framework/formregistry.h"
#include "framework/formtimer.h"
#include "framework/programend.h"
#include "manager/form1.h"
#include "manager/form5.h"
#include "platform/desktop/soundplayer.h"
#include "platform/window/detachedprocessstarter.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>


#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

using namespace kivora;
using namespace kivora::manager;

namespace {

QElapsedTimer g_sinceTick;
double g_soundAtMs = -1;
double g_launchAtMs = -1;

class TimedSound final : public SoundPlayer {
public:
    void play(const std::filesystem::path &) override { g_soundAtMs = g_sinceTick.nsecsElapsed() / 1e6; }
};

// Really starts a process (a program that ends at once) and notes when that was done.
class TimedStarter final : public ProcessStarter {
public:
    bool start(const ProgramCall &) override
    {
        const bool started = m_starter.start({QStringLiteral("/bin/true"), {}});
        g_launchAtMs = g_sinceTick.nsecsElapsed() / 1e6;
        return started;
    }

private:
    DetachedProcessStarter m_starter;
};

void writeFile(const std::filesystem::path &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::filesystem::path makeFolder()
{
    char name[] = "/tmp/reminder_bench.XXXXXX";
    const std::filesystem::path folder = mkdtemp(name);
    writeFile(folder / "config.dat",
              std::string("[kvrun]=0") + std::string(9, '\0') + "[mainR]=0[KVnum]=1[remin]=1[dskvr]=0");
    writeFile(folder / "remin.ini", "\"00000|9:00:00\",\"00000|9:00:00\",\"00000|9:00:00\"\r\n");
    return folder;
}

ManagerServices services(const std::filesystem::path &folder, const Clock &clock, SoundPlayer &sound,
                         ProcessStarter &starter)
{
    ManagerServices result;
    result.reminders = {folder, folder, &clock, &starter, &sound, nullptr};
    result.splashSeconds = 0.0f;
    return result;
}

struct Writes {
    int config = 0;
    int lastWatch = 0;
};

// Counts the times config.dat and lastwatch.dat were written while an hour's ticks run
// from `from` (each whole write: a file closed after writing, or a temporary renamed to it).
Writes writesInAnHour(const LocalDateTime &from)
{
    const std::filesystem::path folder = makeFolder();
    SettableClock clock(from);
    TimedSound sound;
    TimedStarter starter;
    ProgramEnd::reset();  // each measurement is a program of its own, ended at its close
    Form1 window(services(folder, clock, sound, starter));
    window.load();
    FormTimer *reminderTimer = window.reminderForms().watch().Timer1;
    const int watch = inotify_init1(IN_NONBLOCK);
    inotify_add_watch(watch, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
    Writes writes;
    char buffer[4096];
    for (long second = 1; second <= 3600; ++second) {
        clock.set(LocalDateTime::fromWallSeconds(from.wallSeconds() + second));
        Q_EMIT reminderTimer->timer();
        for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;) {
            for (char *p = buffer; p < buffer + n;) {
                const auto *event = reinterpret_cast<inotify_event *>(p);
                if (event->len && std::string(event->name) == "config.dat")
                    ++writes.config;
                if (event->len && std::string(event->name) == "lastwatch.dat")
                    ++writes.lastWatch;
                p += sizeof(inotify_event) + event->len;
            }
        }
    }
    close(watch);
    window.endOnRequest();
    std::filesystem::remove_all(folder);
    return writes;
}

void tickTiming()
{
    const std::filesystem::path folder = makeFolder();
    SystemClock clock;
    TimedSound sound;
    TimedStarter starter;
    ProgramEnd::reset();  // each measurement is a program of its own, ended at its close
    Form1 window(services(folder, clock, sound, starter));
    window.load();
    std::vector<qint64> offsets;
    QObject::connect(window.reminderForms().watch().Timer1, &FormTimer::timer,
                     [&] { offsets.push_back(QDateTime::currentMSecsSinceEpoch() % 1000); });
    while (offsets.size() < 10)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    std::sort(offsets.begin(), offsets.end());
    std::printf("armed timer ticks after each second's start: median %lld ms, latest %lld ms (10 ticks)\n",
                static_cast<long long>(offsets[5]), static_cast<long long>(offsets.back()));
    window.endOnRequest();
    std::filesystem::remove_all(folder);
}

void dueTickDuration()
{
    const std::filesystem::path folder = makeFolder();
    SettableClock clock(LocalDateTime{2026, 12, 15, 8, 59, 59, 0});
    TimedSound sound;
    TimedStarter starter;
    ProgramEnd::reset();  // each measurement is a program of its own, ended at its close
    Form1 window(services(folder, clock, sound, starter));
    window.load();
    clock.set(LocalDateTime{2026, 12, 15, 9, 0, 0, 0});
    g_sinceTick.start();
    Q_EMIT window.reminderForms().watch().Timer1->timer();
    std::printf("a due tick: doorbell after %.3f ms, note window launched after %.3f ms\n", g_soundAtMs,
                g_launchAtMs);
    window.endOnRequest();
    std::filesystem::remove_all(folder);
}

}  // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    FormRegistry::setLastFormUnloadedAction([] {});
    const Writes idle = writesInAnHour(LocalDateTime{2026, 12, 15, 10, 0, 0, 0});
    std::printf("writes in an idle armed hour (10:00 to 11:00, reminder at 9:00): config.dat %d, lastwatch.dat %d\n",
                idle.config, idle.lastWatch);
    const Writes ringing = writesInAnHour(LocalDateTime{2026, 12, 15, 8, 30, 0, 0});
    std::printf("writes in the hour the reminder rings (8:30 to 9:30): config.dat %d, lastwatch.dat %d\n",
                ringing.config, ringing.lastWatch);
    tickTiming();
    dueTickDuration();
    return 0;
}
