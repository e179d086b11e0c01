#pragma once

#include "core/formats/noteslot.h"

#include <QString>

namespace kivora {

// The Chinese numeral of a note in the texts that name it ("便条二"): 一, 二 or 三.
QString noteNumeral(NoteSlot slot);

}  // namespace kivora
