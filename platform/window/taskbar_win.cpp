#include "platform/window/taskbar.h"

namespace kivora {

void keepOutOfTaskbar(QWidget *)
{
    // Windows leaves a window that has an owner out of the task bar by itself.
}

}  // namespace kivora
