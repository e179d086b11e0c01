#include "framework/programinfo.h"

#include "core/files/datafolder.h"

#include <QCoreApplication>

namespace kivora {

std::filesystem::path ProgramInfo::programFolder()
{
    return toFilesystemPath(QCoreApplication::applicationDirPath());
}

std::filesystem::path ProgramInfo::dataFolder()
{
    return DataFolder::of(programFolder());
}

namespace {

// Kept apart from Qt's application display name, which Qt would append to every
// window title ("注意 — kv2") where a form's caption must stand alone.
QString &applicationTitle()
{
    static QString title;
    return title;
}

}  // namespace

QString ProgramInfo::title()
{
    return applicationTitle();
}

void ProgramInfo::setTitle(const QString &title)
{
    applicationTitle() = title;
}

void ProgramInfo::processPendingEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

std::filesystem::path programFile(const std::filesystem::path &folder, const std::string &name)
{
#ifdef _WIN32
    return folder / (name + ".exe");
#else
    return folder / name;
#endif
}

std::filesystem::path toFilesystemPath(const QString &path)
{
    // Qt writes "/" on every system; Windows' own calls and the Run value want "\\".
    return std::filesystem::path(path.toStdU16String()).make_preferred();
}

QString fromFilesystemPath(const std::filesystem::path &path)
{
    return QString::fromStdU16String(path.u16string());
}

}  // namespace kivora
