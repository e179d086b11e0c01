#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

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

    // A button a notice offers, where the service shows buttons; `key` names it to the program.
    struct Action {
        std::string key;
        std::string label;
    };
    using ActionChosen = std::function<void(int noteSlot, const std::string &key)>;
    // The buttons of the notices posted from now on; `chosen` is called on the thread that
    // runs the application's event loop when the user picks one. Without actions (an empty
    // list, a null `chosen`) notices offer none.
    virtual void offerActions(std::vector<Action> actions, ActionChosen chosen)
    {
        (void)actions;
        (void)chosen;
    }
};

// The desktop's own notification service.
std::unique_ptr<DesktopNotifier> makeSystemDesktopNotifier();

}  // namespace kivora
