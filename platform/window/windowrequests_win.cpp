#include "platform/window/windowrequests.h"

namespace kivora {

void sendWindowRequestsNow()
{
    // Window calls on Windows take effect as they are made; nothing waits in a queue.
}

}  // namespace kivora
