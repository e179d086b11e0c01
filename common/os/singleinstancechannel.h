#pragma once

#include "singleinstance.h"

#include <functional>

namespace kivora {

// How a later start reaches the running instance: a named pipe on POSIX systems, a
// local socket on Windows. `base` is the lock's path without its ending.
class SingleInstance::Channel {
public:
    Channel(const QString &base, std::function<void()> onActivate);
    ~Channel();
    Channel(const Channel &) = delete;
    Channel &operator=(const Channel &) = delete;

    static bool send(const QString &base);

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

}  // namespace kivora
