/*
 * Builds the notices for files beyond their size limits, from a path and a limit written in whole
 * KB; the combined notice measures each file itself.
 */
#include "core/formats/notesizelimit.h"

#include "core/files/unreadablefile.h"

namespace kivora {
namespace {

// u8string gives UTF-8 on every platform, but as char8_t, so the bytes are copied into a plain
// string that can be joined to the notice.
std::string nameOf(const std::filesystem::path &path)
{
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}

}  // namespace

std::string sizeLimitText(size_t limit)
{
    return std::to_string(limit / 1024) + " KB";
}

std::string tooLargeNoteNotice(const std::filesystem::path &path)
{
    return "便条文件“" + nameOf(path) + "”大于" + kNoteFileSizeLimitText
           + "，不是一张便条能有的大小，无法打开。\n这个文件保持原样，不会被保存的便条覆盖。";
}

std::string tooLargeFileNotice(const std::filesystem::path &path, size_t limit)
{
    return "文件“" + nameOf(path) + "”大于" + sizeLimitText(limit)
           + "，不是它能有的大小，可能已经损坏，现按默认设置处理。\n这个文件保持原样，不会被覆盖。";
}

std::string tooLargeFilesNotice(std::initializer_list<SizeLimitedFile> files)
{
    std::string notice;
    // The blank line goes in only before a second or later paragraph.
    for (const SizeLimitedFile &file : files)
        if (fileLargerThan(file.path, file.limit))
            notice += (notice.empty() ? "" : "\n\n") + tooLargeFileNotice(file.path, file.limit);
    return notice;
}

}  // namespace kivora
