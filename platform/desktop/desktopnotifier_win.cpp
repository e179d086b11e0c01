#include "platform/desktop/desktopnotifier.h"

namespace kivora {
namespace {

// Windows brings the note window of a reminder to the front itself and rings the
// doorbell; the tray's balloon belongs to the manager's own messages.
class SilentDesktopNotifier final : public DesktopNotifier {
public:
    void notify(int, const std::string &, const std::string &) override {}
};

}  // namespace

std::unique_ptr<DesktopNotifier> makeSystemDesktopNotifier()
{
    return std::make_unique<SilentDesktopNotifier>();
}

}  // namespace kivora
