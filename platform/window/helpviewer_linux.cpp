#include "platform/window/helpviewer.h"

#include <QStandardPaths>

namespace kivora {

ProgramCall helpViewerCall(const QString &helpFile)
{
    // A compiled help file opens in xchm where it is installed; elsewhere xdg-open hands
    // it to whatever viewer the desktop has for it.
    const QString chmViewer = QStandardPaths::findExecutable(QStringLiteral("xchm"));
    if (!chmViewer.isEmpty())
        return ProgramCall{chmViewer, {helpFile}};
    return ProgramCall{QStringLiteral("xdg-open"), {helpFile}};
}

ProgramCall textViewerCall(const QString &textFile)
{
    return ProgramCall{QStringLiteral("xdg-open"), {textFile}};
}

}  // namespace kivora
