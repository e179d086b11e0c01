#pragma once

#include "framework/processstarter.h"

#include <vector>

namespace kivora::test {

// Remembers the programs it was asked to start instead of starting them.
class RecordingProcessStarter final : public ProcessStarter {
public:
    bool start(const ProgramCall &call) override
    {
        calls.push_back(call);
        return true;
    }
    std::vector<ProgramCall> calls;
};

}  // namespace kivora::test
