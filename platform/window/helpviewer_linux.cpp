#include "platform/window/helpviewer.h"

#include <QProcess>
#include <QStandardPaths>

namespace kivora {
namespace {

// Viewers of compiled help files, the one to install first.
const QStringList kChmViewers = {QStringLiteral("xchm"), QStringLiteral("kchmviewer"),
                                 QStringLiteral("uchmviewer")};

// Whether the desktop names an application for compiled help files. Without one,
// xdg-open ends with an error and no window, and the user would wait for nothing.
bool desktopOpensChm()
{
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("application/vnd.ms-htmlhelp")});
    if (!query.waitForFinished(3000)) {
        query.kill();
        query.waitForFinished();
        return false;
    }
    return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0
           && !query.readAllStandardOutput().trimmed().isEmpty();
}

}  // namespace

ProgramCall helpViewerCall(const QString &helpFile)
{
    for (const QString &viewer : kChmViewers) {
        const QString found = QStandardPaths::findExecutable(viewer);
        if (!found.isEmpty())
            return ProgramCall{found, {helpFile}};
    }
    if (desktopOpensChm())
        return ProgramCall{QStringLiteral("xdg-open"), {helpFile}};
    // Nothing here shows it: the call cannot start, and the user learns which viewer to
    // install.
    return ProgramCall{kChmViewers.first(), {helpFile}};
}

ProgramCall textViewerCall(const QString &textFile)
{
    return ProgramCall{QStringLiteral("xdg-open"), {textFile}};
}

}  // namespace kivora
