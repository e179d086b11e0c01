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
    // A notice replaces the one posted before for the same note, so a day of rings
    // leaves one notice a note, not a pile.
    virtual void notify(int noteSlot, const std::string &title, const std::string &body) = 0;
};

// The desktop's own notification service.
std::unique_ptr<DesktopNotifier> makeSystemDesktopNotifier();

}  // namespace kivora
