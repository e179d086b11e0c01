#pragma once

#include <filesystem>

namespace kivora {

// The folder that holds the programs' single-instance locks and channels: the user's alone,
// so that no other user can plant a link, a channel or a lock in it.
class PrivateFolder {
public:
    // This user's folder, made when missing; empty when no safe one can be had.
    static std::filesystem::path forThisUser();
    // The same, looked for in `userRuntime` (the per-user folders the log-on makes,
    // "/run/user") and else in `shared` ("/tmp"): what forThisUser looks at.
    static std::filesystem::path forUser(const std::filesystem::path &userRuntime, const std::filesystem::path &shared);
    // Makes `folder` for this user alone when it is missing; true when it then is a folder
    // (not a link) of this user's that nobody else may enter.
    static bool make(const std::filesystem::path &folder);
    // `dataFolder` spelled as every start of it spells it: on Windows, whose file names
    // ignore case, in lower case; elsewhere as it is.
    static std::filesystem::path oneSpelling(const std::filesystem::path &dataFolder);
};

}  // namespace kivora
