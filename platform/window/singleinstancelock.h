#pragma once

#include "platform/window/singleinstance.h"

namespace kivora {

// The lock only the running instance holds: a lock file on POSIX systems, a named mutex
// on Windows. The system frees it when its holder ends, however it ends.
class SingleInstance::Lock {
public:
    enum class Outcome { Taken, HeldByAnother, Unavailable };

    // `base` is the place and the instance's name, without an ending.
    explicit Lock(const QString &base);
    ~Lock();
    Lock(const Lock &) = delete;
    Lock &operator=(const Lock &) = delete;

    // Takes the lock when it is free; Unavailable when it could not be tried safely.
    Outcome take();

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

}  // namespace kivora
