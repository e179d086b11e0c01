/*
 * Wraps Qt's application object for folder, title and event handling, and converts paths between
 * Qt and the standard library.
 */
#include "programinfo.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace kivora {

std::filesystem::path ProgramInfo::programFolder()
{
    return toFilesystemPath(QCoreApplication::applicationDirPath());
}

QString ProgramInfo::title()
{
    return QGuiApplication::applicationDisplayName();
}

void ProgramInfo::setTitle(const QString &title)
{
    QGuiApplication::setApplicationDisplayName(title);
}

void ProgramInfo::processPendingEvents()
{
    // Handlers run inside this call, so the caller's state may have changed when it returns.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

std::filesystem::path toFilesystemPath(const QString &path)
{
    // Going through UTF-16 avoids the narrow system encoding.
    return std::filesystem::path(path.toStdU16String());
}

QString fromFilesystemPath(const std::filesystem::path &path)
{
    return QString::fromStdU16String(path.u16string());
}

}  // namespace kivora
