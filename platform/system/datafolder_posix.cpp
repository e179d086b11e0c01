#include "core/files/datafolder.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace kivora {

std::filesystem::path DataFolder::userStore()
{
    return xdgStore(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

bool DataFolder::writable(const std::filesystem::path &folder)
{
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

// Each folder missing on the way is made 0700 from the start (the free desktops' rule
// for their base folders), so no other user ever sees into it; one that exists is left
// as its owner set it.
bool DataFolder::makePrivate(const std::filesystem::path &folder)
{
    struct stat status {};
    if (::stat(folder.c_str(), &status) == 0)
        return S_ISDIR(status.st_mode);
    if (folder.has_relative_path() && folder.parent_path() != folder && !makePrivate(folder.parent_path()))
        return false;
    return ::mkdir(folder.c_str(), 0700) == 0 || (errno == EEXIST && ::stat(folder.c_str(), &status) == 0
                                                  && S_ISDIR(status.st_mode));
}

}  // namespace kivora
