#pragma once

#include "clock.h"
#include "noterecord.h"
#include "noteslot.h"
#include "writeresult.h"

#include <filesystem>

namespace kivora {

struct LoadedNote {
    NoteRecord record;
    bool found = false;     // the file existed and could be read
    bool complete = false;  // it held all seven fields
};

// The three note files in the program folder. A missing, empty or short file loads as
// far as it goes; its missing fields stay empty. A save replaces the file atomically and
// then makes the slot the current note in config.dat.
class NoteFile {
public:
    NoteFile(std::filesystem::path programFolder, const Clock &clock);

    std::filesystem::path pathOf(NoteSlot slot) const;
    LoadedNote load(NoteSlot slot) const;
    // Stamps the record with the moment of saving; the stamp used is written back into
    // `record`. Slots other than 1..3 write nothing and fail.
    WriteResult save(NoteSlot slot, NoteRecord &record) const;

private:
    std::filesystem::path m_folder;
    const Clock &m_clock;
};

}  // namespace kivora
