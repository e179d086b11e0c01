#pragma once

namespace kivora {

// The CD drive's tray. Like the desktop's own eject button these say nothing when there
// is no drive or it refuses.
class CdTray {
public:
    virtual ~CdTray() = default;
    virtual void open() = 0;
    virtual void close() = 0;
};

}  // namespace kivora
