/*
 * Joins a fixed file name to the program folder and hands the resulting path to a viewer through
 * the ProcessStarter. The kind set by the two factory functions selects both the wording of the
 * messages and the viewer call. open() checks the file before it starts anything, and each of its
 * two failures shows a warning and returns false.
 */
#include "app/companiondocument.h"

#include "framework/msgbox.h"
#include "framework/programinfo.h"
#include "platform/window/helpviewer.h"

#include <system_error>

namespace kivora {

CompanionDocument::CompanionDocument(Kind kind, std::filesystem::path file)
    : m_kind(kind), m_file(std::move(file))
{
}

CompanionDocument CompanionDocument::help(const std::filesystem::path &programFolder)
{
    return CompanionDocument(Kind::Help, programFolder / "kvhelp.chm");
}

CompanionDocument CompanionDocument::readMe(const std::filesystem::path &programFolder)
{
    return CompanionDocument(Kind::ReadMe, programFolder / "readme.txt");
}

QString CompanionDocument::description() const
{
    const QString name = fromFilesystemPath(m_file.filename());
    return (m_kind == Kind::Help ? QStringLiteral("帮助文件") : QStringLiteral("自述文档")) + name;
}

bool CompanionDocument::open(QWidget *parent, ProcessStarter &starter) const
{
    std::error_code error;
    // With the error code, a failed lookup gives false instead of throwing, so it is reported like
    // a missing file. A folder of that name is refused too.
    if (!std::filesystem::is_regular_file(m_file, error)) {
        MsgBox::show(parent, QStringLiteral("找不到%1，无法打开。\n它应该在程序文件夹%2中。")
                                 .arg(description(), fromFilesystemPath(m_file.parent_path())),
                     MsgBoxStyle::OkWarning, QStringLiteral("注意"));
        return false;
    }
    const QString path = fromFilesystemPath(m_file);
    const ProgramCall call = m_kind == Kind::Help ? helpViewerCall(path) : textViewerCall(path);
    if (starter.start(call))
        return true;
    MsgBox::show(parent, QStringLiteral("无法打开%1：没有找到可以显示它的程序（%2）。")
                             .arg(description(), call.program),
                 MsgBoxStyle::OkWarning, QStringLiteral("注意"));
    return false;
}

}  // namespace kivora
