/*
 * Holds one process-wide hook and calls it with each step that is reached.
 */
#include "core/files/inplacesavestep.h"

#include <atomic>

namespace kivora {
namespace {

std::atomic<InPlaceSaveHook> g_hook{nullptr};

}  // namespace

void setInPlaceSaveHook(InPlaceSaveHook hook) { g_hook = hook; }

void reachInPlaceSaveStep(InPlaceSaveStep step)
{
    // Loaded once, so the pointer tested is the one called even if another thread changes the
    // hook.
    if (const InPlaceSaveHook hook = g_hook)
        hook(step);
}

}  // namespace kivora
