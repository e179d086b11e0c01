/*
 * Resolves the slot in two reads, flag first and then the chosen digit; an absent flag counts as
 * no reminder.
 */
#include "core/formats/notechoice.h"

namespace kivora {

std::optional<NoteSlot> noteToOpen(const SettingsRecordFile &settings)
{
    const bool forReminder = settings.numericValue(SettingsRecord::ShowReminderNote) == 1;
    const SettingsRecord chosen = forReminder ? SettingsRecord::ReminderNote : SettingsRecord::CurrentNote;
    return noteSlotFromDigit(settings.characterValue(chosen));
}

}  // namespace kivora
