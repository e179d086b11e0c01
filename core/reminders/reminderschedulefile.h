#pragma once

#include "core/files/unreadablefile.h"
#include "core/files/writeresult.h"
#include "core/formats/noteslot.h"

#include <array>
#include <filesystem>
#include <string>

namespace kivora {

// The three entries of remin.ini, for note slots 1, 2 and 3.
struct ReminderSchedule {
    std::array<std::string, 3> entries;

    const std::string &entry(NoteSlot slot) const { return entries.at(static_cast<size_t>(slot - 1)); }
    void setEntry(NoteSlot slot, std::string entry) { entries.at(static_cast<size_t>(slot - 1)) = std::move(entry); }
    bool operator==(const ReminderSchedule &) const = default;
};

// What an entry that is missing from the file reads as: daily at 9:00.
inline const std::string kDefaultReminderEntry = "00000|9:00:00";

// remin.ini: one line of three quoted entries separated by commas, "e1","e2","e3" CR LF.
class ReminderScheduleFile {
public:
    explicit ReminderScheduleFile(const std::filesystem::path &programFolder);

    // The entries between the pairs of quotes, in order. A missing file, or a line with
    // fewer than three, gives the default entry for each one missing; a line without
    // quotes is split at its commas.
    // An unreadable file reads as missing; readState tells them apart.
    ReminderSchedule read() const;
    FileReadState readState() const;
    // Beyond the size any schedule has: damaged, read as the defaults.
    bool tooLarge() const;
    const std::filesystem::path &path() const { return m_path; }
    // All three entries, always; each exactly as given. A file that is there but cannot
    // be read, or is too large, is never written over.
    WriteResult write(const ReminderSchedule &schedule) const;

private:
    std::filesystem::path m_path;
};

}  // namespace kivora
