#pragma once

#include "core/formats/noterecord.h"

#include <QFont>

namespace kivora {

// The font a note is shown in, over the font its text box has: the note's face where it
// names one (a face the desktop lacks is shown in the first installed Chinese face, as
// the forms' own faces are), the size POINTS where it is above 0 (else the box keeps its
// size), and the note's bold and italic.
QFont noteFont(const QFont &current, const NoteRecord &note, qreal points);

}  // namespace kivora
