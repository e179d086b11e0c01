#pragma once

#include "core/formats/noteslot.h"

#include <QStringList>

#include <optional>

namespace kivora {

// How the manager tells a note window it starts for a reminder which note to open:
// "--reminder-note 2". The note window prefers it to the records of config.dat, so a
// slow start or a folder that takes no writes cannot make it miss the reminded note.
QStringList reminderNoteArguments(NoteSlot slot);
// The slot named by the arguments after the program name; nothing when none is named
// or the value is not 1, 2 or 3.
std::optional<NoteSlot> reminderNoteFromArguments(const QStringList &arguments);

}  // namespace kivora
