#include "core/autostart/xdgautostart.h"

#include "core/files/durablefile.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace kivora {
namespace {

std::string utf8(const std::filesystem::path &path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

WriteResult failure(WriteStep step, const std::filesystem::path &path, const std::error_code &error)
{
    return WriteResult::failure(step, path, writeProblemAt(path, error.value()), error.message());
}

}  // namespace

std::string desktopExecArgument(const std::filesystem::path &program)
{
    // Inside a quoted argument ", `, $ and \ take a backslash; the whole value then
    // escapes each backslash once more as a string of the file, and % is doubled as
    // the field codes ask.
    std::string quoted = "\"";
    // The bytes of a multi-byte UTF-8 character never equal these ASCII characters, so such
    // letters pass through whole.
    for (char c : utf8(program)) {
        if (c == '\n' || c == '\r' || c == '\0')
            return {};
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    std::string value;
    // This pass doubles the backslashes that the first one added: /a$b is quoted as "/a\$b" and
    // ends as "/a\\$b". A backslash in the path itself ends as four, and 50% becomes 50%%.
    for (char c : quoted) {
        if (c == '\\')
            value += "\\\\";
        else if (c == '%')
            value += "%%";
        else
            value += c;
    }
    return value;
}

std::string desktopExecLine(const std::filesystem::path &program)
{
    std::string argument = desktopExecArgument(program);
    // GLib takes an entry only when the Exec line's first word names a program file, and
    // reads that word before it turns %% into %: a path holding % goes to the shell as an
    // argument instead, which is expanded like any other.
    if (argument.empty() || utf8(program).find('%') == std::string::npos)
        return argument;
    // `exec "$0"` quoted as the argument above is.
    return R"(/bin/sh -c "exec \\"\\$0\\"" )" + argument;
}

XdgAutostart::XdgAutostart(std::filesystem::path autostartFolder)
    : m_folder(std::move(autostartFolder))
{
}

std::filesystem::path XdgAutostart::userFolder()
{
    const char *configHome = std::getenv("XDG_CONFIG_HOME");
    // An empty or relative value is passed over and the folder under HOME is used instead.
    if (configHome && *configHome == '/')
        return std::filesystem::path(configHome) / "autostart";
    const char *home = std::getenv("HOME");
    return std::filesystem::path(home ? home : "") / ".config" / "autostart";
}

std::filesystem::path XdgAutostart::entryPath(const std::string &name) const
{
    return m_folder / (name + ".desktop");
}

WriteResult XdgAutostart::add(const std::string &name, const std::filesystem::path &program)
{
    const std::string exec = desktopExecLine(program);
    if (exec.empty())
        return WriteResult::failure(WriteStep::Encode, entryPath(name), WriteProblem::UnstorableCharacter,
                                    "程序的路径中有换行符");
    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
    if (error)
        return failure(WriteStep::Open, entryPath(name), error);
    const std::string entry = "[Desktop Entry]\n"
                              "Type=Application\n"
                              "Name=" + name + "\n"
                              "Exec=" + exec + "\n"
                              "Terminal=false\n"
                              "X-GNOME-Autostart-enabled=true\n";
    return replaceFileContents(entryPath(name), entry);
}

WriteResult XdgAutostart::remove(const std::string &name)
{
    std::error_code error;
    std::filesystem::remove(entryPath(name), error);
    if (error && error != std::errc::no_such_file_or_directory)
        return failure(WriteStep::Replace, entryPath(name), error);
    return WriteResult::success();
}

}  // namespace kivora
