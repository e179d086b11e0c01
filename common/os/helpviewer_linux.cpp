#include "helpviewer.h"

namespace kivora {

ProgramCall helpViewerCall(const QString &helpFile)
{
    // xdg-open hands the file to whatever viewer the desktop has for compiled help.
    return ProgramCall{QStringLiteral("xdg-open"), {helpFile}};
}

}  // namespace kivora
