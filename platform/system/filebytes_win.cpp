/*
 * Reads a regular file whole, up to about a limit, and opens C streams by wide path. A reader that
 * meets a file held unshared retries for about two seconds; after that, as with other open errors,
 * it returns no bytes.
 */
#include "core/files/filebytes.h"

#include <windows.h>

#include <chrono>
#include <thread>

namespace kivora {
namespace {

// A save in place holds the file without sharing it; a reader waits for it, briefly.
HANDLE openForReading(const std::filesystem::path &path)
{
    constexpr auto kLongestWait = std::chrono::seconds(2);
    const auto giveUp = std::chrono::steady_clock::now() + kLongestWait;
    for (;;) {
        // Sharing everything lets others write, rename or delete the file while it is read.
        HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        // Only a sharing violation is worth another try; a missing file or denied access returns
        // at once as INVALID_HANDLE_VALUE.
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_SHARING_VIOLATION
            || std::chrono::steady_clock::now() > giveUp)
            return file;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace

std::optional<std::string> readFileBytes(const std::filesystem::path &path, size_t limit)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    HANDLE file = openForReading(path);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::optional<std::string> bytes(std::in_place);
    char buffer[8192];
    DWORD got = 0;
    // The size is checked before each read, so the result may pass the limit by up to one buffer;
    // a file of exactly the limit is still read to its end.
    while (bytes->size() <= limit) {
        if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
            // A failed read discards the part already read, so no caller takes it for the whole
            // file.
            bytes.reset();
            break;
        }
        if (got == 0)
            break;
        bytes->append(buffer, got);
    }
    CloseHandle(file);
    return bytes;
}

FileHandle openFile(const std::filesystem::path &path, const char *mode)
{
    // The path is wide on Windows; the mode's letters are plain ASCII.
    std::wstring wideMode;
    for (const char *letter = mode; *letter; ++letter)
        wideMode.push_back(static_cast<wchar_t>(*letter));
    return FileHandle(_wfopen(path.c_str(), wideMode.c_str()));
}

}  // namespace kivora
