#pragma once

#include "platform/desktop/cdtray.h"

namespace kivora {

// The first CD drive of this machine.
class SystemCdTray final : public CdTray {
public:
    void open() override;
    void close() override;
};

}  // namespace kivora
