#pragma once

#include <QPoint>

class QWidget;

namespace kivora {

// Where a top-level window's client area stands on the screen as the window system sees
// it, in Qt's logical pixels (the unit of move() and of the pointer) at any scale factor.
QPoint windowScreenPosition(const QWidget *window);

}  // namespace kivora
