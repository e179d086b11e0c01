/*
 * Builds the notice, copying the path's UTF-8 bytes into a plain string, independent of the
 * system's narrow encoding.
 */
#include "core/formats/notesizelimit.h"

namespace kivora {

std::string tooLargeNoteNotice(const std::filesystem::path &path)
{
    const std::u8string name = path.u8string();
    return "便条文件“" + std::string(name.begin(), name.end()) + "”大于" + kNoteFileSizeLimitText
           + "，不是一张便条能有的大小，无法打开。\n这个文件保持原样，不会被保存的便条覆盖。";
}

}  // namespace kivora
