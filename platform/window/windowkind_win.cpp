#include "platform/window/windowkind.h"

namespace kivora {

// A tool window has no taskbar button on Windows.
Qt::WindowFlags offTaskbarWindowFlags()
{
    return Qt::Tool;
}

void keepOffTaskbar(QWidget *)
{
}

}  // namespace kivora
