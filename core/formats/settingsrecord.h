#pragma once

#include <optional>
#include <string>

namespace kivora {

// The numbered one-digit settings of config.dat that both programs share.
enum class SettingsRecord {
    NoteAutostart = 1,
    Reserved = 2,
    ManagerAutostart = 3,
    CurrentNote = 4,
    ReminderNote = 5,
    ShowReminderNote = 6,
};

constexpr int kSettingsRecordLength = 9;
constexpr int kSettingsRecordCount = 6;

// The eight-character key part written before the value ("[KVnum]="); only people read it.
// The reserved record has none and is never written.
std::optional<std::string> settingsKeyPart(SettingsRecord record);

}  // namespace kivora
