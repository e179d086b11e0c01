#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace kivora::test {

// Runs `body` in a child process that respects file permissions: run as root, the child
// first becomes the unprivileged user nobody. Returns what the body returned, or a text
// starting with "child " when the child could not run it.
std::string runUnprivileged(const std::function<std::string()> &body);

// Takes write permission from everyone on a folder or file (root still writes; a child of
// runUnprivileged does not).
void makeReadOnly(const std::filesystem::path &path);
// Lets everyone read and write a file, so an unprivileged child may use it.
void makeWritableByAll(const std::filesystem::path &path);

}  // namespace kivora::test
