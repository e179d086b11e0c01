#pragma once

#include <string>

namespace kivora {

// Outcome of writing a file: either it is complete on disk, or why it is not.
struct WriteResult {
    bool ok = false;
    std::string error;

    static WriteResult success() { return {true, {}}; }
    static WriteResult failure(std::string why) { return {false, std::move(why)}; }
    explicit operator bool() const { return ok; }
};

}  // namespace kivora
