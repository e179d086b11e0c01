#pragma once

#include "core/files/writeresult.h"
#include "core/formats/noterecord.h"
#include "core/formats/noteslot.h"
#include "core/time/clock.h"

#include <filesystem>
#include <string>

namespace kivora {

struct LoadedNote {
    NoteRecord record;
    bool found = false;     // the file existed and could be read
    bool complete = false;  // it held all seven fields
    bool tooLarge = false;  // the file is beyond kNoteFileSizeLimit: not read, not found
};

// What became of a save: the note file itself, and record 4 that makes it the current note.
struct NoteSaveResult {
    WriteResult note;
    WriteResult currentNote;  // not tried when the note itself failed
    std::string writtenBytes;  // the note file's new contents, once saved

    bool saved() const { return note.ok; }
    bool madeCurrent() const { return note.ok && currentNote.ok; }
};

// The three note files in the program folder. A missing, empty or short file loads as
// far as it goes; its missing fields stay empty. A file beyond kNoteFileSizeLimit loads
// as too large, and a save refuses to write over it or to write a note that large. A save replaces the file atomically and
// then makes the slot the current note in config.dat.
class NoteFile {
public:
    NoteFile(std::filesystem::path programFolder, const Clock &clock);

    std::filesystem::path pathOf(NoteSlot slot) const;
    LoadedNote load(NoteSlot slot) const;
    // Stamps the record with the moment of saving; once the note is on disk the stamp is
    // written back into `record`. Slots other than 1..3 write nothing and fail.
    NoteSaveResult save(NoteSlot slot, NoteRecord &record) const;

private:
    std::filesystem::path m_folder;
    const Clock &m_clock;
};

}  // namespace kivora
