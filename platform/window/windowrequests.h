#pragma once

namespace kivora {

// Hands the requests queued for the window system to it now, not when the event loop
// next runs: another program (the notification area, a compositor) can act on them
// while this one goes on with its work.
void sendWindowRequestsNow();

}  // namespace kivora
