#pragma once

#include "core/files/writeresult.h"

#include <filesystem>
#include <memory>
#include <string>

namespace kivora {

// The desktop's own start of programs at log-on, one entry per name. Adding replaces an
// entry of the same name; removing an entry that is not there succeeds.
class Autostart {
public:
    virtual ~Autostart() = default;
    virtual WriteResult add(const std::string &name, const std::filesystem::path &program) = 0;
    virtual WriteResult remove(const std::string &name) = 0;
};

// The user's log-on start on this platform.
std::unique_ptr<Autostart> makeSystemAutostart();

}  // namespace kivora
