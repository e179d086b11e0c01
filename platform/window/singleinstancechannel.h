#pragma once

#include "platform/window/singleinstance.h"

#include <functional>

namespace kivora {

// How a later start reaches the running instance: a named pipe on POSIX systems, a
// local socket on Windows. `base` is the lock's path without its ending.
class SingleInstance::Channel {
public:
    // `onMessage` gets each message that arrived, without its line break.
    Channel(const QString &base, std::function<void(const QByteArray &)> onMessage);
    ~Channel();
    Channel(const Channel &) = delete;
    Channel &operator=(const Channel &) = delete;

    // Sends one message (without a line break) to the instance listening at `base`.
    static bool send(const QString &base, const QByteArray &message);

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

}  // namespace kivora
