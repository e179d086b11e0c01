#pragma once

#include "framework/processstarter.h"

namespace kivora {

// How this platform opens a compiled help file: the desktop's viewer for it, with the
// file's path as one argument.
ProgramCall helpViewerCall(const QString &helpFile);

}  // namespace kivora
