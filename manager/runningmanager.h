#pragma once

#include <QString>

namespace kivora {

class SingleInstance;

}  // namespace kivora

namespace kivora::manager {

// What a second start of the manager does about the one already running for this user
// and data folder.
class RunningManager {
public:
    // On this display the running manager comes forward; on another display (another X
    // session of the same user) it could not be seen from here, so the user is told where
    // it runs. `thisDisplay` is the second start's own display.
    static void meet(const SingleInstance &singleInstance, const QString &thisDisplay);
};

}  // namespace kivora::manager
