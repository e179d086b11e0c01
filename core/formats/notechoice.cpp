/*
 * Picks the note slot to show from the settings records, falling back from the reminded note to
 * the current one and then to the first.
 */
#include "core/formats/notechoice.h"

namespace kivora {

NoteSlot currentNoteOrFirst(const SettingsRecordFile &settings)
{
    return noteSlotFromDigit(settings.characterValue(SettingsRecord::CurrentNote)).value_or(kFirstNoteSlot);
}

NoteSlot noteToOpen(const SettingsRecordFile &settings)
{
    if (settings.numericValue(SettingsRecord::ShowReminderNote) == 1)
        if (const auto reminded = noteSlotFromDigit(settings.characterValue(SettingsRecord::ReminderNote)))
            return *reminded;
    return currentNoteOrFirst(settings);
}

}  // namespace kivora
