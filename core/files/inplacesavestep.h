#pragma once

namespace kivora {

// The moments of a save in place, in order, each reached while the save holds the file.
enum class InPlaceSaveStep {
    Locked,         // no byte changed yet
    Reserved,       // the disk keeps room for the new length (where it can); no byte changed yet
    TailWritten,    // where no room was kept: the new bytes past the old length are on the disk
                    // and the old ones unchanged
    HeadWritten,    // all new bytes written; an old tail may still follow them
    Cut,            // the file has its new length
};

// Tests hold a save at one moment (to kill it there, or to let another process meet it);
// the programs set no hook, and the save passes each moment without a stop.
using InPlaceSaveHook = void (*)(InPlaceSaveStep);
void setInPlaceSaveHook(InPlaceSaveHook hook);
void reachInPlaceSaveStep(InPlaceSaveStep step);

}  // namespace kivora
