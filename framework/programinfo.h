#pragma once

#include <QString>

#include <filesystem>
#include <string>

namespace kivora {

// What a running program knows about itself.
class ProgramInfo {
public:
    // The folder of the running executable, with the help, the read-me and the doorbell.
    static std::filesystem::path programFolder();
    // Where this user's data files lie (DataFolder::of the program folder).
    static std::filesystem::path dataFolder();
    static QString title();
    static void setTitle(const QString &title);
    // Handles every pending window event (painting, input, timer ticks) and returns.
    static void processPendingEvents();
};

// A program of the program folder by its name, with the platform's ending (kv2.exe).
std::filesystem::path programFile(const std::filesystem::path &folder, const std::string &name);

std::filesystem::path toFilesystemPath(const QString &path);
QString fromFilesystemPath(const std::filesystem::path &path);

}  // namespace kivora
