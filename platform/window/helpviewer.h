#pragma once

#include "platform/window/processstarter.h"

namespace kivora {

// How this platform opens the program's companion documents: the desktop's viewer for
// each kind, with the file's path as one argument.
ProgramCall helpViewerCall(const QString &helpFile);
ProgramCall textViewerCall(const QString &textFile);

}  // namespace kivora
