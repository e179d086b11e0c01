/*
 * Loads and saves notes, one file per slot in the program folder. Loading turns GB18030 bytes into
 * UTF-8 and parses them; saving stamps, formats, encodes and replaces the file, then records the
 * slot as current.
 */
#include "notefile.h"

#include "durablefile.h"
#include "filebytes.h"
#include "gb18030.h"
#include "notefileformat.h"
#include "savedatstamp.h"
#include "settingsrecordfile.h"
#include "unreadablefile.h"

namespace kivora {

NoteFile::NoteFile(std::filesystem::path programFolder, const Clock &clock)
    : m_folder(std::move(programFolder)), m_clock(clock)
{
}

std::filesystem::path NoteFile::pathOf(NoteSlot slot) const
{
    return m_folder / noteFileName(slot);
}

LoadedNote NoteFile::load(NoteSlot slot) const
{
    LoadedNote loaded;
    if (!isNoteSlot(slot))
        return loaded;
    // Tells the reader whether the bytes form a finished record, including the closing CR LF.
    const auto isWhole = [](std::string_view bytes) { return parseNoteRecord(gb18030ToUtf8(bytes)).whole; };
    const auto bytes = readSettledFileBytes(pathOf(slot), isWhole);
    if (!bytes)
        return loaded;
    const ParsedNote parsed = parseNoteRecord(gb18030ToUtf8(*bytes));
    loaded.record = parsed.record;
    // Set even for a short record; complete tells the two apart.
    loaded.found = true;
    loaded.complete = parsed.complete;
    return loaded;
}

NoteSaveResult NoteFile::save(NoteSlot slot, NoteRecord &record) const
{
    NoteSaveResult result;
    if (!isNoteSlot(slot)) {
        result.note = WriteResult::failure(WriteStep::Open, m_folder, WriteProblem::Other, {});
        return result;
    }
    // Shown as an empty note, an unreadable one must not be replaced by what was typed there.
    if (auto refusal = refusalToWriteOverUnread(pathOf(slot))) {
        result.note = *refusal;
        return result;
    }
    // The stamp goes on a copy, so a failed save leaves the caller's record as it was.
    NoteRecord stamped = record;
    stamped.savedAt = savedAtStamp(m_clock.now());
    const auto bytes = utf8ToGb18030(formatNoteRecord(stamped));
    if (!bytes) {
        result.note = WriteResult::failure(WriteStep::Encode, pathOf(slot), WriteProblem::UnstorableCharacter, {});
        return result;
    }
    result.note = replaceFileContents(pathOf(slot), *bytes);
    if (!result.note)
        return result;
    record = stamped;
    result.writtenBytes = *bytes;
    // Runs only after the note is replaced, and its result is kept apart: a failure here does not
    // undo the saved note.
    result.currentNote = SettingsRecordFile(m_folder).write(SettingsRecord::CurrentNote, slot);
    return result;
}

}  // namespace kivora
