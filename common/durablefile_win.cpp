/*
 * Replaces a file's contents by writing the new bytes to a temporary file in the target's folder,
 * flushing it, then moving it over the target. A failure before or during the move deletes the
 * temporary file.
 */
#include "durablefile.h"

#include <windows.h>

namespace kivora {
namespace {

std::string lastError(const std::string &step, const std::filesystem::path &path)
{
    return step + " " + path.string() + ": error " + std::to_string(GetLastError());
}

}  // namespace

WriteResult replaceFileContents(const std::filesystem::path &target, std::string_view bytes)
{
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    // The temporary file sits beside the target so that the move stays on one volume, and the
    // process id keeps two processes apart: process 412 saving a.txt writes a.txt.412.tmp.
    const std::filesystem::path temporary =
        folder / (target.filename().wstring() + L"." + std::to_wstring(GetCurrentProcessId()) + L".tmp");
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return WriteResult::failure(lastError("cannot create", temporary));

    DWORD written = 0;
    const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)
                    && written == bytes.size() && FlushFileBuffers(file);
    // The message is built before CloseHandle and DeleteFileW run, since either may overwrite the
    // thread's last error.
    const std::string writeError = ok ? std::string{} : lastError("cannot write", temporary);
    CloseHandle(file);
    if (!ok) {
        DeleteFileW(temporary.c_str());
        return WriteResult::failure(writeError);
    }
    if (!MoveFileExW(temporary.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const std::string error = lastError("cannot replace", target);
        DeleteFileW(temporary.c_str());
        return WriteResult::failure(error);
    }
    return WriteResult::success();
}

}  // namespace kivora
