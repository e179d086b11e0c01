#pragma once

#include <filesystem>
#include <string>

namespace kivora {

// The name a program's single-instance lock and channel carry: one running program per
// program name and data folder, so the programs of two folders (a build folder and the
// package) each keep their own notes and reminders.
// "kv2-" and sixteen hexadecimal digits of the data folder's canonical path: every spelling
// of one folder (a link to it, "a/../b", a trailing slash) gives one name, and the name is
// a plain file name whatever characters the path holds.
std::string instanceName(const std::string &program, const std::filesystem::path &dataFolder);

}  // namespace kivora
