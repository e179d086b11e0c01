/*
 * Words a failed write for the user in Chinese and sorts errno values into the problems those
 * words can name. The sentence joins what failed, chosen by the step, with why, chosen by the
 * problem; the two are looked up apart, so each pairing gives a complete sentence. The errno value
 * itself is not kept in a WriteResult, so it has to be sorted before the result is made.
 */
#include "core/files/writeresult.h"

#include "core/formats/notesizelimit.h"

#include <cerrno>

namespace kivora {
namespace {

std::string quotedPath(const std::filesystem::path &path)
{
    // u8string gives UTF-8 on every system, as the Chinese text around it needs; the copy only
    // turns char8_t into char.
    const std::u8string text = path.u8string();
    return "“" + std::string(text.begin(), text.end()) + "”";
}

std::string whatFailed(const WriteResult &result)
{
    switch (result.step) {
    case WriteStep::CreateTemporary:
        // Names the folder, since that is where no new file could be made.
        return "无法在文件夹" + quotedPath(result.path.parent_path()) + "中创建临时文件";
    case WriteStep::Open: return "无法打开文件" + quotedPath(result.path) + "进行写入";
    case WriteStep::Write: return "无法把内容完整写入文件" + quotedPath(result.path);
    case WriteStep::Replace: return "无法用新内容替换文件" + quotedPath(result.path);
    case WriteStep::NotAFile: return quotedPath(result.path) + "不是一个文件";
    case WriteStep::Encode: return "无法把文字写入文件" + quotedPath(result.path);
    case WriteStep::ReadExisting:
        return "文件" + quotedPath(result.path) + "已经存在却读不出来，为了不覆盖其中的内容，没有写入";
    case WriteStep::FollowLink:
        return quotedPath(result.path) + "是一个符号链接，为了不改写它指向的文件，没有写入";
    // None, or a value outside the enum, falls to the general sentence below.
    case WriteStep::None: break;
    }
    return "无法写入文件" + quotedPath(result.path);
}

std::string why(WriteProblem problem)
{
    switch (problem) {
    case WriteProblem::AccessDenied: return "没有写入权限";
    case WriteProblem::ReadOnlyDisk: return "磁盘是只读的";
    case WriteProblem::DiskFull: return "磁盘空间不足";
    case WriteProblem::FolderMissing: return "文件夹不存在";
    case WriteProblem::IsAFolder: return "同名的文件夹占用了这个位置";
    case WriteProblem::InUse: return "文件正被其他程序使用";
    case WriteProblem::UnstorableCharacter: return "文字中有无法保存的字符";
    case WriteProblem::UnstorableNumber: return "数值超出了文件能保存的范围";
    case WriteProblem::ReadDenied: return "没有读取权限";
    case WriteProblem::TooLarge: return std::string("便条文件不能大于") + kNoteFileSizeLimitText;
    case WriteProblem::Oversized: return "文件大得不像它应有的样子，可能已经损坏";
    case WriteProblem::UntrustedLink: return "这个链接属于别的用户，或者放在别人也能写入的文件夹中";
    // Other names no cause; the system's words, where there are any, then tell more.
    case WriteProblem::Other:
    case WriteProblem::None: break;
    }
    return "系统报告了错误";
}

}  // namespace

WriteProblem writeProblemFromErrno(int error)
{
    switch (error) {
    case EACCES:
    case EPERM: return WriteProblem::AccessDenied;
    case EROFS: return WriteProblem::ReadOnlyDisk;
    case ENOSPC:
#ifdef EDQUOT
    // A used-up quota reads as a full disk; the name is not in standard C, hence the test around
    // it.
    case EDQUOT:
#endif
    case EFBIG: return WriteProblem::DiskFull;
    case ENOENT:
    // ENOTDIR means that a part of the path is not a folder, so the folder asked for is not there.
    case ENOTDIR: return WriteProblem::FolderMissing;
    case EISDIR: return WriteProblem::IsAFolder;
    case EBUSY:
    case ETXTBSY: return WriteProblem::InUse;
    default: return WriteProblem::Other;
    }
}

WriteProblem writeProblemAt(const std::filesystem::path &path, int error)
{
    std::error_code ignored;
    // EACCES at a folder gives IsAFolder, at a file AccessDenied; other numbers skip the look at
    // the disk.
    if ((error == EACCES || error == EPERM) && std::filesystem::is_directory(path, ignored))
        return WriteProblem::IsAFolder;
    return writeProblemFromErrno(error);
}

std::string describeWriteFailure(const WriteResult &result)
{
    std::string text = whatFailed(result) + "：" + why(result.problem) + "。";
    // Refusals made without a system error, such as a note too large, carry no text and get no
    // empty brackets.
    if (!result.systemText.empty())
        text += "（" + result.systemText + "）";
    return text;
}

}  // namespace kivora
