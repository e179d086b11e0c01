/*
 * Supplies the Linux autostart, which works on the user's XDG folder.
 */
#include "core/autostart/autostart.h"
#include "core/autostart/xdgautostart.h"

namespace kivora {

std::unique_ptr<Autostart> makeSystemAutostart()
{
    return std::make_unique<XdgAutostart>(XdgAutostart::userFolder());
}

}  // namespace kivora
