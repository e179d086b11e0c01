#include "core/files/durablefile.h"

#include "core/files/inplacesavestep.h"

#include <algorithm>
#include <windows.h>

namespace kivora {
namespace {

WriteProblem problemFrom(DWORD error)
{
    switch (error) {
    case ERROR_ACCESS_DENIED: return WriteProblem::AccessDenied;
    case ERROR_WRITE_PROTECT: return WriteProblem::ReadOnlyDisk;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return WriteProblem::DiskFull;
    case ERROR_PATH_NOT_FOUND: return WriteProblem::FolderMissing;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return WriteProblem::InUse;
    default: return WriteProblem::Other;
    }
}

WriteResult failed(WriteStep step, const std::filesystem::path &path, DWORD error)
{
    return WriteResult::failure(step, path, problemFrom(error), "Windows error " + std::to_string(error));
}

bool writeAndFlush(HANDLE file, std::string_view bytes)
{
    DWORD written = 0;
    return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)
           && written == bytes.size() && FlushFileBuffers(file);
}

bool writeAt(HANDLE file, std::string_view bytes, LONGLONG offset)
{
    while (!bytes.empty()) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, &at) || written == 0)
            return false;
        bytes.remove_prefix(written);
        offset += written;
    }
    return true;
}

bool cutAt(HANDLE file, LONGLONG length)
{
    LARGE_INTEGER end{};
    end.QuadPart = length;
    return SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
}

// Makes the disk keep room for the new length without changing what the file holds;
// `reserved` tells whether it did. A full disk is an error; a file system that cannot
// reserve leaves it to the tail written first. An allocation below the file's length
// would cut the file, so a content no longer than the old one asks for none.
DWORD reserveRoom(HANDLE file, LONGLONG length, LONGLONG oldLength, bool &reserved)
{
    reserved = length <= oldLength;
    if (reserved)
        return ERROR_SUCCESS;
    FILE_ALLOCATION_INFO room{};
    room.AllocationSize.QuadPart = length;
    reserved = SetFileInformationByHandle(file, FileAllocationInfo, &room, sizeof room) != FALSE;
    if (reserved)
        return ERROR_SUCCESS;
    const DWORD error = GetLastError();
    return error == ERROR_INVALID_PARAMETER || error == ERROR_NOT_SUPPORTED ? ERROR_SUCCESS : error;
}

// Without reserved room, the new bytes beyond the old length go first, onto the disk,
// while the old content is still whole before them; a disk that takes no more fails
// here, and the file is cut back to its old length.
DWORD writeTail(HANDLE file, std::string_view bytes, LONGLONG oldLength)
{
    if (static_cast<LONGLONG>(bytes.size()) <= oldLength)
        return ERROR_SUCCESS;
    if (writeAt(file, bytes.substr(static_cast<size_t>(oldLength)), oldLength) && FlushFileBuffers(file))
        return ERROR_SUCCESS;
    const DWORD error = GetLastError();
    cutAt(file, oldLength);
    return error;
}

DWORD writeWholeInPlace(HANDLE file, std::string_view bytes)
{
    LARGE_INTEGER old{};
    if (!GetFileSizeEx(file, &old))
        return GetLastError();
    reachInPlaceSaveStep(InPlaceSaveStep::Locked);
    bool reserved = false;
    if (const DWORD error = reserveRoom(file, static_cast<LONGLONG>(bytes.size()), old.QuadPart, reserved))
        return error;
    reachInPlaceSaveStep(InPlaceSaveStep::Reserved);
    if (!reserved)
        if (const DWORD error = writeTail(file, bytes, old.QuadPart))
            return error;
    reachInPlaceSaveStep(InPlaceSaveStep::TailWritten);
    const size_t head = reserved ? bytes.size() : std::min<size_t>(bytes.size(), static_cast<size_t>(old.QuadPart));
    if (!writeAt(file, bytes.substr(0, head), 0))
        return GetLastError();
    reachInPlaceSaveStep(InPlaceSaveStep::HeadWritten);
    if (!cutAt(file, static_cast<LONGLONG>(bytes.size())))
        return GetLastError();
    reachInPlaceSaveStep(InPlaceSaveStep::Cut);
    return FlushFileBuffers(file) ? ERROR_SUCCESS : GetLastError();
}

// Where no temporary file can be made beside it, an existing file that we may write is
// rewritten in place, unshared while it changes. No old byte changes before the room for
// the new ones is had, and the file is cut to its length only once all are written.
WriteResult writeInPlace(const std::filesystem::path &target, std::string_view bytes)
{
    HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return failed(WriteStep::Open, target, GetLastError());
    const DWORD error = writeWholeInPlace(file, bytes);
    CloseHandle(file);
    return error == ERROR_SUCCESS ? WriteResult::success() : failed(WriteStep::Write, target, error);
}

// A save's temporary is named after the target and the saving process's id. A killed
// save leaves it behind; one whose process still runs may be a live save and stays.
bool processRuns(DWORD id)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (!process)
        return GetLastError() == ERROR_ACCESS_DENIED;  // it runs, as another user
    DWORD exitCode = 0;
    const bool running = GetExitCodeProcess(process, &exitCode) && exitCode == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}

// The id in "<target name>.<id>.tmp", or 0 when the name is not of that pattern.
DWORD temporaryOwner(const std::wstring &name, const std::wstring &targetName)
{
    const std::wstring suffix = L".tmp";
    const size_t digitsStart = targetName.size() + 1;
    if (name.size() <= digitsStart + suffix.size() || name.compare(0, targetName.size(), targetName) != 0
        || name[targetName.size()] != L'.' || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    const std::wstring digits = name.substr(digitsStart, name.size() - suffix.size() - digitsStart);
    if (digits.size() > 10 || digits.find_first_not_of(L"0123456789") != std::wstring::npos)
        return 0;
    const unsigned long long id = std::stoull(digits);
    return id <= MAXDWORD ? static_cast<DWORD>(id) : 0;
}

void removeLeftBehindTemporaries(const std::filesystem::path &folder, const std::filesystem::path &target)
{
    const std::wstring targetName = target.filename().wstring();
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const DWORD owner = temporaryOwner(it->path().filename().wstring(), targetName);
        if (owner != 0 && owner != GetCurrentProcessId() && !processRuns(owner))
            DeleteFileW(it->path().c_str());
    }
}

}  // namespace

// Links are no way to share a note folder on Windows; the path is its own target.
WriteTarget writeTargetOf(const std::filesystem::path &target)
{
    return {target, std::nullopt};
}

WriteResult replaceFileContents(const std::filesystem::path &target, std::string_view bytes)
{
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return WriteResult::failure(WriteStep::NotAFile, target, WriteProblem::IsAFolder, {});

    removeLeftBehindTemporaries(folder, target);
    const std::filesystem::path temporary =
        folder / (target.filename().wstring() + L"." + std::to_wstring(GetCurrentProcessId()) + L".tmp");
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (exists && error == ERROR_ACCESS_DENIED)
            return writeInPlace(target, bytes);
        return failed(WriteStep::CreateTemporary, target, error);
    }
    const bool ok = writeAndFlush(file, bytes);
    const DWORD writeError = GetLastError();
    CloseHandle(file);
    if (!ok) {
        DeleteFileW(temporary.c_str());
        return failed(WriteStep::Write, target, writeError);
    }
    // ReplaceFile keeps the replaced file's attributes and access rights.
    const bool replaced = exists ? ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                                                REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                                 : MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
    if (!replaced) {
        const DWORD error = GetLastError();
        DeleteFileW(temporary.c_str());
        return failed(WriteStep::Replace, target, error);
    }
    return WriteResult::success();
}

void removeLeftBehindTemporaries(const std::filesystem::path &target)
{
    const std::filesystem::path followed = target;
    removeLeftBehindTemporaries(followed.has_parent_path() ? followed.parent_path() : ".", followed);
}

}  // namespace kivora
