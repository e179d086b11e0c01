/*
 * Declares the process starter whose programs run on after this one ends.
 */
#pragma once

#include "platform/window/processstarter.h"

namespace kivora {

class DetachedProcessStarter final : public ProcessStarter {
public:
    bool start(const ProgramCall &call) override;
};

}  // namespace kivora
