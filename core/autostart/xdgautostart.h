#pragma once

#include "core/autostart/autostart.h"

namespace kivora {

// Log-on start on free desktops: one desktop entry per name in the user's autostart
// folder (~/.config/autostart), whose Exec line starts the program.
class XdgAutostart final : public Autostart {
public:
    explicit XdgAutostart(std::filesystem::path autostartFolder);
    // $XDG_CONFIG_HOME/autostart, else ~/.config/autostart.
    static std::filesystem::path userFolder();

    std::filesystem::path entryPath(const std::string &name) const;
    WriteResult add(const std::string &name, const std::filesystem::path &program) override;
    WriteResult remove(const std::string &name) override;

private:
    std::filesystem::path m_folder;
};

// The program as one quoted argument of a desktop entry's Exec key, with the escapes
// that the desktop entry format asks for; empty when no Exec line can hold it.
std::string desktopExecArgument(const std::filesystem::path &program);

// The Exec value that starts the program; empty when no Exec line can hold its path.
std::string desktopExecLine(const std::filesystem::path &program);

}  // namespace kivora
