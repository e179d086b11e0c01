/*
 * Carries SIGTERM from the signal handler through a pipe to the event loop, where a socket
 * notifier emits the Qt signal.
 */
#include "platform/desktop/terminationwatch.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace kivora {
namespace {

// One pipe serves the process; -1 means not yet created.
int g_wakePipe[2] = {-1, -1};

// Only a write is safe in a signal handler; the event loop reads it.
void onSigterm(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_wakePipe[1], &byte, 1);
}

}  // namespace

TerminationWatch::TerminationWatch(QObject *parent) : QObject(parent)
{
    // If the pipe fails, SIGTERM keeps its earlier handling. Non-blocking ends let the drain loop
    // finish and keep the handler from stalling.
    if (g_wakePipe[0] < 0 && ::pipe2(g_wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_wakePipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        // Emptying the pipe merges waiting signals into one emission.
        while (::read(g_wakePipe[0], bytes, sizeof bytes) > 0) {
        }
        Q_EMIT terminationRequested();
    });
    struct sigaction action {};
    action.sa_handler = onSigterm;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace kivora
