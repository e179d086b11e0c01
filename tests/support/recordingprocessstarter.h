#pragma once

#include "framework/processstarter.h"

#include <vector>

namespace kivora::test {

// Remembers the programs it was asked to start instead of starting them; reports each
// start as failed (no such program) while `fails` is set.
class RecordingProcessStarter final : public ProcessStarter {
public:
    bool start(const ProgramCall &call) override
    {
        calls.push_back(call);
        return !fails;
    }
    std::vector<ProgramCall> calls;
    bool fails = false;
};

}  // namespace kivora::test
