#pragma once

#include <QPoint>

class QWidget;

namespace kivora {

// Where a top-level window's client area stands on the screen, in pixels, as the window
// system sees it.
QPoint windowScreenPosition(const QWidget *window);

}  // namespace kivora
