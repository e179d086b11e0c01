#pragma once

#include <memory>
#include <string>

namespace kivora {

// Posts a notice to the desktop's notification service without making the caller wait:
// the call returns at once, and a desktop without such a service shows nothing instead
// of hanging. Texts are UTF-8.
class DesktopNotifier {
public:
    virtual ~DesktopNotifier() = default;
    virtual void notify(const std::string &title, const std::string &body) = 0;
};

// The desktop's own notification service.
std::unique_ptr<DesktopNotifier> makeSystemDesktopNotifier();

}  // namespace kivora
