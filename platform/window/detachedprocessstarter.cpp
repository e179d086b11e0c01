/*
 * Hands the call to Qt, which starts the program detached from this process.
 */
#include "platform/window/detachedprocessstarter.h"

#include <QProcess>

namespace kivora {

bool DetachedProcessStarter::start(const ProgramCall &call)
{
    return QProcess::startDetached(call.program, call.arguments);
}

}  // namespace kivora
