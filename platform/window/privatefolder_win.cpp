#include "platform/window/privatefolder.h"

#include <string>
#include <system_error>

#include <windows.h>

namespace kivora {

// The lock and the channel are named kernel objects of the session (see
// singleinstancelock_win.cpp); the folder only keeps the running instance's display name,
// in the user's own temporary folder inside the user's profile.
std::filesystem::path PrivateFolder::forThisUser()
{
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    return error ? std::filesystem::path() : forUser(temporary, temporary);
}

std::filesystem::path PrivateFolder::forUser(const std::filesystem::path &userRuntime, const std::filesystem::path &)
{
    const std::filesystem::path folder = userRuntime / "kivora";
    return make(folder) ? folder : std::filesystem::path();
}

std::filesystem::path PrivateFolder::oneSpelling(const std::filesystem::path &dataFolder)
{
    std::wstring spelled = dataFolder.wstring();
    if (!spelled.empty())
        ::CharLowerBuffW(spelled.data(), static_cast<DWORD>(spelled.size()));
    return spelled;
}

bool PrivateFolder::make(const std::filesystem::path &folder)
{
    std::error_code error;
    std::filesystem::create_directory(folder, error);
    return std::filesystem::is_directory(std::filesystem::symlink_status(folder, error));
}

}  // namespace kivora
