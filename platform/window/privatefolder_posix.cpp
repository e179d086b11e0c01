#include "platform/window/privatefolder.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace kivora {
namespace {

// A folder, not a link, of this user's, that no group and no other user may enter.
bool isPrivate(const std::filesystem::path &folder)
{
    struct stat status {};
    return ::lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid()
           && (status.st_mode & 077) == 0;
}

}  // namespace

// The place depends on the user alone, never on XDG_RUNTIME_DIR: a start from a terminal
// without the variable and one from the desktop with it must find the same lock, or the
// same folder gets two managers that both ring. The log-on's own per-user folder
// (/run/user/UID, which nobody else can make or enter) is taken where it exists; without
// one (no log-in manager) a folder of the user's own in /tmp, checked, as no other user
// can remove or rename it there. Either is the same for every start of this user.
std::filesystem::path PrivateFolder::forThisUser()
{
    return forUser("/run/user", "/tmp");
}

std::filesystem::path PrivateFolder::forUser(const std::filesystem::path &userRuntime,
                                             const std::filesystem::path &shared)
{
    const std::string user = std::to_string(::geteuid());
    const std::filesystem::path runtime = userRuntime / user;
    // Another user may have made /tmp/kivora-UID first: then there is no safe folder and
    // the caller runs alone rather than keep its lock where that user could reach it.
    const std::filesystem::path folder = isPrivate(runtime) ? runtime / "kivora" : shared / ("kivora-" + user);
    return make(folder) ? folder : std::filesystem::path();
}

std::filesystem::path PrivateFolder::oneSpelling(const std::filesystem::path &dataFolder)
{
    return dataFolder;
}

bool PrivateFolder::make(const std::filesystem::path &folder)
{
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    return isPrivate(folder);
}

}  // namespace kivora
