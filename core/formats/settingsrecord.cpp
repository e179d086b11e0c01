/*
 * Maps records to their key text. Each key is eight characters, so key and digit exactly fill
 * kSettingsRecordLength; a longer key would spill into the next record.
 */
#include "core/formats/settingsrecord.h"

namespace kivora {

std::optional<std::string> settingsKeyPart(SettingsRecord record)
{
    switch (record) {
    case SettingsRecord::NoteAutostart: return "[kvrun]=";
    case SettingsRecord::ManagerAutostart: return "[mainR]=";
    case SettingsRecord::CurrentNote: return "[KVnum]=";
    case SettingsRecord::ReminderNote: return "[remin]=";
    case SettingsRecord::ShowReminderNote: return "[dskvr]=";
    case SettingsRecord::Reserved: break;
    }
    return std::nullopt;
}

}  // namespace kivora
