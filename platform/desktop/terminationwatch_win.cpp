#include "platform/desktop/terminationwatch.h"

namespace kivora {

// Windows ends a windowed program through its windows (WM_CLOSE, WM_QUERYENDSESSION),
// which the forms handle already.
TerminationWatch::TerminationWatch(QObject *parent) : QObject(parent) {}

}  // namespace kivora
