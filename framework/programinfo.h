#pragma once

#include <QString>

#include <filesystem>
#include <string>

namespace kivora {

// What a running program knows about itself.
class ProgramInfo {
public:
    // The folder of the running executable; every data file lies in it.
    static std::filesystem::path programFolder();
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
