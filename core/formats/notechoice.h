#pragma once

#include "core/formats/noteslot.h"
#include "core/formats/settingsrecordfile.h"

namespace kivora {

// The note a starting program opens on: the reminded note (record 5) when record 6 says
// the window was started for a reminder, otherwise the current note (record 4). Where
// the record names no note (a first start: no config.dat yet), the current note, and
// failing that note 1, as if it had been chosen, so the first words have a note to go to.
NoteSlot noteToOpen(const SettingsRecordFile &settings);
// Record 4's note, or note 1 where it names none.
NoteSlot currentNoteOrFirst(const SettingsRecordFile &settings);

}  // namespace kivora
