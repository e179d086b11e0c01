#pragma once

#include <Qt>

class QWidget;

namespace kivora {

// A top-level window without a taskbar button. X11 offers two kinds: a tool window, or an
// ordinary window that asks to be left off the taskbar. Some window managers of XWayland
// (Weston's) put a tool window where they like but an ordinary one where it asks to stand,
// so inside a Wayland session the window is the ordinary kind.
Qt::WindowFlags offTaskbarWindowFlags();
// Call once the window has its flags and its place, before it is first shown: this makes
// the window in the window system, and some window managers take the place it is made at.
void keepOffTaskbar(QWidget *window);

}  // namespace kivora
