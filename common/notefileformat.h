#pragma once

#include "noterecord.h"

#include <string>
#include <string_view>

namespace kivora {

// The text of a note file: one record of seven comma-separated fields and CR LF,
// texts in double quotes, booleans as #TRUE# / #FALSE#.
//
// The layout has no escape for a double quote inside a text, so a quote is stored as a
// private-use character followed by 'q' (and that character itself, should a text hold
// it, followed by 'e'). Texts without either are stored exactly as they are.
std::string formatNoteRecord(const NoteRecord &record);

struct ParsedNote {
    NoteRecord record;
    bool complete = false;  // all seven fields were present
    bool whole = false;     // complete, ended by CR LF, and nothing after it
};
// Reads as many fields as the text holds; missing fields keep their empty values.
ParsedNote parseNoteRecord(std::string_view text);

}  // namespace kivora
