#pragma once

#include <optional>
#include <string>

namespace kivora {

// Which of the three notes: 1, 2 or 3.
using NoteSlot = int;

constexpr NoteSlot kFirstNoteSlot = 1;
constexpr NoteSlot kLastNoteSlot = 3;

bool isNoteSlot(int value);
// note.dat, note2.dat, note3.dat; empty for anything that is not a slot.
std::string noteFileName(NoteSlot slot);
// The digit characters '1' to '3' name a slot; anything else names none.
std::optional<NoteSlot> noteSlotFromDigit(std::optional<char> digit);

}  // namespace kivora
