/*
 * A concrete ProcessStarter whose start reports its outcome as a bool.
 */
#pragma once

#include "processstarter.h"

namespace kivora {

class DetachedProcessStarter final : public ProcessStarter {
public:
    bool start(const ProgramCall &call) override;
};

}  // namespace kivora
