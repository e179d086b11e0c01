#pragma once

class QWidget;

namespace kivora {

// Sets a top-level window's opacity (alpha 0 to 255) and hands the change to the window
// system at once, not with whatever request happens to follow it.
void setWindowAlpha(QWidget *window, int alpha);

}  // namespace kivora
