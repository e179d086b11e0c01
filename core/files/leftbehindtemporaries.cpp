/*
 * Runs the cleanup for a single target over the file of each note slot, then over pset.dat and
 * remin.ini.
 */
#include "core/files/leftbehindtemporaries.h"

#include "core/files/durablefile.h"
#include "core/formats/noteslot.h"

namespace kivora {

void removeLeftBehindTemporariesIn(const std::filesystem::path &programFolder)
{
    // The last slot is included, so widening the slot range extends the cleanup as well.
    for (NoteSlot slot = kFirstNoteSlot; slot <= kLastNoteSlot; ++slot)
        removeLeftBehindTemporaries(programFolder / noteFileName(slot));
    removeLeftBehindTemporaries(programFolder / "pset.dat");
    removeLeftBehindTemporaries(programFolder / "remin.ini");
}

}  // namespace kivora
