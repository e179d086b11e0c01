#pragma once

#include <filesystem>
#include <functional>

#include <sys/inotify.h>
#include <unistd.h>

namespace kivora::test {

// How often `body` opened the file (Linux only); -1 when it cannot be watched.
inline int opensDuring(const std::filesystem::path &path, const std::function<void()> &body)
{
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // Closes are watched too: the system folds an event into an identical unread one
    // just before it, and a close between two opens keeps them apart.
    if (watch < 0 || ::inotify_add_watch(watch, path.c_str(), IN_OPEN | IN_CLOSE) < 0)
        return -1;
    body();
    // The system queues each event inside the open call itself, so all are here now.
    int opens = 0;
    alignas(inotify_event) char events[4096];
    ssize_t got = 0;
    while ((got = ::read(watch, events, sizeof events)) > 0) {
        for (char *at = events; at < events + got;) {
            const auto *event = reinterpret_cast<const inotify_event *>(at);
            opens += (event->mask & IN_OPEN) != 0;
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    return opens;
}

}  // namespace kivora::test
