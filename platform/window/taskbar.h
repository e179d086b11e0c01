#pragma once

class QWidget;

namespace kivora {

// Keeps a dialog's window out of the task bar and the pager: it belongs to its owner's
// entry. Call it before the window is shown.
void keepOutOfTaskbar(QWidget *window);

}  // namespace kivora
