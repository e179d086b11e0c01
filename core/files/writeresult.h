#pragma once

#include <filesystem>
#include <string>

namespace kivora {

// Which step of writing a file failed.
enum class WriteStep {
    None,
    CreateTemporary,  // no temporary file could be made beside the target
    Open,             // the file itself could not be opened for writing
    Write,            // the bytes did not all reach the disk
    Replace,          // the finished temporary file could not take the target's place
    NotAFile,         // something other than a file (a folder) stands in the target's place
    Encode,           // the text holds a character the file's encoding cannot store
    ReadExisting,     // the file there could not be read, so it was not written over
    FollowLink,       // the target is a symbolic link another user could have put there
};

// Why, in terms a user can act on; the per-OS code sorts the system's error into one.
enum class WriteProblem {
    None,
    AccessDenied,
    ReadOnlyDisk,
    DiskFull,
    FolderMissing,
    IsAFolder,
    InUse,
    UnstorableCharacter,
    UnstorableNumber,
    ReadDenied,
    TooLarge,  // a note file beyond the size any note has
    Oversized,      // a small file beyond the size it ever has: damaged
    UntrustedLink,  // a link owned by another user, or in a folder others may write
    Other,
};

// Outcome of writing a file: either it is complete on disk, or which step failed on
// which file, why, and the system's own words for it.
struct WriteResult {
    bool ok = false;
    WriteStep step = WriteStep::None;
    std::filesystem::path path;
    WriteProblem problem = WriteProblem::None;
    std::string systemText;

    static WriteResult success() { return {true, WriteStep::None, {}, WriteProblem::None, {}}; }
    static WriteResult failure(WriteStep step, std::filesystem::path path, WriteProblem problem,
                               std::string systemText)
    {
        return {false, step, std::move(path), problem, std::move(systemText)};
    }
    explicit operator bool() const { return ok; }
};

// The problem behind a C library error number (errno).
WriteProblem writeProblemFromErrno(int error);
// The problem behind an error number met at `path`. Windows' C library tells a folder
// in a file's place as no permission, where Linux says EISDIR; both read the same.
WriteProblem writeProblemAt(const std::filesystem::path &path, int error);
// A failed write told in Chinese: what could not be done with which file and why,
// followed by the system's own words in brackets.
std::string describeWriteFailure(const WriteResult &result);

}  // namespace kivora
