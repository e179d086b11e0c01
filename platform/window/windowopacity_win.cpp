#include "platform/window/windowopacity.h"

#include <QWidget>

namespace kivora {

void setWindowAlpha(QWidget *window, int alpha)
{
    // SetLayeredWindowAttributes, which Qt calls here, takes effect at once.
    window->setWindowOpacity(alpha / 255.0);
}

}  // namespace kivora
