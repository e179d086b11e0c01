#pragma once

#include "core/formats/noteslot.h"
#include "core/formats/settingsrecordfile.h"

#include <optional>

namespace kivora {

// The note a starting note window opens on: the reminded note (record 5) when record 6
// says the window was started for a reminder, otherwise the current note (record 4).
// Nothing when the chosen record holds no digit 1 to 3.
std::optional<NoteSlot> noteToOpen(const SettingsRecordFile &settings);

}  // namespace kivora
