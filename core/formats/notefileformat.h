#pragma once

#include "core/formats/noterecord.h"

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

// Whether the record is whole (ParsedNote::whole), judged on the file's bytes before
// they are decoded: the layout's delimiters are ASCII below 0x30, which no byte of a
// multi-byte GB18030 character is, and decoding keeps each of them as it is.
bool isWholeNoteRecord(std::string_view bytes);

}  // namespace kivora
