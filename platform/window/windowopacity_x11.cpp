#include "platform/window/windowopacity.h"

#include "platform/window/windowrequests.h"

#include <QWidget>

namespace kivora {

void setWindowAlpha(QWidget *window, int alpha)
{
    window->setWindowOpacity(alpha / 255.0);
    // Qt queues the _NET_WM_WINDOW_OPACITY change in its X connection and sends it only
    // with the next request that flushes; a pointer resting on the window makes none.
    sendWindowRequestsNow();
}

}  // namespace kivora
