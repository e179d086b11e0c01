#include "platform/window/windowposition.h"

#include <QWidget>

namespace kivora {

QPoint windowScreenPosition(const QWidget *window)
{
    // Windows keeps Qt's idea of a window's position up to date.
    return window->mapToGlobal(QPoint(0, 0));
}

}  // namespace kivora
