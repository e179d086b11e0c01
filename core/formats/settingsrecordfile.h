#pragma once

#include "core/files/writeresult.h"
#include "core/formats/settingsrecord.h"

#include <filesystem>
#include <optional>
#include <string>

namespace kivora {

// config.dat: fixed 9-byte records addressed by number. Every call opens the file,
// moves one record and closes it again, because the other program reads and writes
// other records of the same file at any time. A missing file is created empty where the
// folder allows it; an existing file is read whatever its write permission.
class SettingsRecordFile {
public:
    explicit SettingsRecordFile(std::filesystem::path programFolder);

    const std::filesystem::path &path() const { return m_path; }

    // The record's nine bytes, or nothing when the file ends before its last byte.
    std::optional<std::string> read(SettingsRecord record) const;
    // Writes key part and value digit in place; records it skips over become zero bytes.
    WriteResult write(SettingsRecord record, int digit) const;

    // The value digit, 0 for an absent record or a ninth byte that is no digit.
    int numericValue(SettingsRecord record) const;
    // The ninth byte when it is a digit, otherwise nothing.
    std::optional<char> characterValue(SettingsRecord record) const;

    // Beyond the size any settings file has: damaged, read as no records and never
    // written over.
    bool tooLarge() const;

private:
    void createIfMissing() const;
    WriteResult failure(WriteStep step) const;

    std::filesystem::path m_path;
};

}  // namespace kivora
