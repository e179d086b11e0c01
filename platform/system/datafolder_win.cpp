#include "core/files/datafolder.h"

#include <windows.h>

#include <cstdlib>
#include <string>

namespace kivora {

std::filesystem::path DataFolder::userStore()
{
    const wchar_t *localAppData = _wgetenv(L"LOCALAPPDATA");
    if (!localAppData || !std::filesystem::path(localAppData).is_absolute())
        return {};
    return std::filesystem::path(localAppData) / L"Kivora";
}

// The folder's attributes say nothing of its access list (Program Files is read-only to
// users by its list alone), so a file is made there and goes again as it is closed.
bool DataFolder::writable(const std::filesystem::path &folder)
{
    const std::filesystem::path probe = folder / (L".kivora-probe-" + std::to_wstring(GetCurrentProcessId()));
    const HANDLE handle = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(handle);
    return true;
}

// The local application data folder is the user's alone already; a folder made in it
// takes over its access list.
bool DataFolder::makePrivate(const std::filesystem::path &folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return std::filesystem::is_directory(folder, error);
}

}  // namespace kivora
