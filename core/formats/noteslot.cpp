/*
 * Ties slot numbers to file names and stored digits.
 */
#include "core/formats/noteslot.h"

namespace kivora {

bool isNoteSlot(int value)
{
    return value >= kFirstNoteSlot && value <= kLastNoteSlot;
}

std::string noteFileName(NoteSlot slot)
{
    if (!isNoteSlot(slot))
        return {};
    return slot == 1 ? "note.dat" : "note" + std::to_string(slot) + ".dat";
}

std::optional<NoteSlot> noteSlotFromDigit(std::optional<char> digit)
{
    // These bounds repeat kFirstNoteSlot and kLastNoteSlot as characters and must change with
    // them.
    if (!digit || *digit < '1' || *digit > '3')
        return std::nullopt;
    return *digit - '0';
}

}  // namespace kivora
