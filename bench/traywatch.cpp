// traywatch PROGRAM [ARGS...]
// Starts PROGRAM on the X display in $DISPLAY, where a notification area (trayer) runs
// and no window manager, and prints on one line, in milliseconds from just before exec:
// when its first window was mapped, when that window was unmapped again (the splash; 0
// when it stayed), and when its tray icon was embedded (taken out of the root window);
// then the processor time it used while the first window was up (ms), and its resident
// memory in kB half a second after the icon was embedded. Then it ends the program.
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

long residentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// User and system time of the whole process, in milliseconds.
double processorMs(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string skip;
    for (int i = 0; i < 11; ++i)
        fields >> skip;
    double user = 0, system = 0;
    fields >> user >> system;
    return (user + system) * 1000.0 / sysconf(_SC_CLK_TCK);
}

}  // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: traywatch PROGRAM [ARGS...]\n");
        return 2;
    }
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return 2;
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    const auto started = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[1], argv + 1);
        _exit(127);
    }
    const auto ms = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - started).count(); };
    xcb_window_t first = XCB_NONE;
    double mapped = 0, unmapped = 0, embedded = 0, cpuAtMap = 0, cpuWhileFirst = 0;
    while (embedded == 0 && ms() < 30000) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            switch (event->response_type & 0x7f) {
            case XCB_MAP_NOTIFY:
                if (first == XCB_NONE) {
                    first = reinterpret_cast<xcb_map_notify_event_t *>(event)->window;
                    mapped = ms();
                    cpuAtMap = processorMs(child);
                }
                break;
            case XCB_UNMAP_NOTIFY:
                if (reinterpret_cast<xcb_unmap_notify_event_t *>(event)->window == first && unmapped == 0) {
                    unmapped = ms();
                    cpuWhileFirst = processorMs(child) - cpuAtMap;
                }
                break;
            case XCB_REPARENT_NOTIFY:
                if (reinterpret_cast<xcb_reparent_notify_event_t *>(event)->parent != screen->root)
                    embedded = ms();
                break;
            }
            std::free(event);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const long rss = residentKb(child);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    xcb_disconnect(connection);
    if (embedded == 0) {
        std::fprintf(stderr, "traywatch: no tray icon was embedded\n");
        return 1;
    }
    std::printf("%.1f %.1f %.1f %.1f %ld\n", mapped, unmapped, embedded, cpuWhileFirst, rss);
    return 0;
}
