#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kivora {

// The whole file, or nothing when it is missing, not a regular file or unreadable.
std::optional<std::string> readFileBytes(const std::filesystem::path &path);

}  // namespace kivora
