#pragma once

#include "platform/window/processstarter.h"

#include <functional>
#include <vector>

namespace kivora::test {

// Remembers the programs it was asked to start instead of starting them. `onStart` sees
// each call as it is made; with `fails` set every start fails.
class RecordingProcessStarter final : public ProcessStarter {
public:
    bool start(const ProgramCall &call) override
    {
        calls.push_back(call);
        if (onStart)
            onStart(call);
        return !fails;
    }
    std::vector<ProgramCall> calls;
    std::function<void(const ProgramCall &)> onStart;
    bool fails = false;
};

}  // namespace kivora::test
