/*
 * Loads and saves notes, one file to a slot, turning GB18030 bytes on disk into UTF-8 records and
 * back. A load reads, decodes and parses; a save first makes sure that nothing unread would be
 * lost, then formats, encodes and replaces the file, and points config.dat at the slot last. Both
 * hold to the same size limit, so a load does not turn away as too large what a save wrote.
 */
#include "core/formats/notefile.h"

#include "core/files/durablefile.h"
#include "core/files/filebytes.h"
#include "core/files/unreadablefile.h"
#include "core/formats/notefileformat.h"
#include "core/formats/notesizelimit.h"
#include "core/formats/savedatstamp.h"
#include "core/formats/settingsrecordfile.h"
#include "core/text/gb18030.h"

namespace kivora {

// The clock is kept by reference and must outlive this object.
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
    // Judged on the bytes, so a file read again while it looks cut off is decoded once.
    const auto bytes = readSettledFileBytes(pathOf(slot), isWholeNoteRecord, kNoteFileSizeLimit);
    if (!bytes)
        return loaded;
    // These bytes are only the file's beginning; parsed, they would pass for a shorter note.
    if (bytes->size() > kNoteFileSizeLimit) {
        loaded.tooLarge = true;
        return loaded;
    }
    const ParsedNote parsed = parseNoteRecord(gb18030ToUtf8(*bytes));
    loaded.record = parsed.record;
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
    // Shown as an empty note, an unreadable one (or one too large to be read) must not be
    // replaced by what was typed there.
    if (auto refusal = refusalToWriteOverUnshown(pathOf(slot), kNoteFileSizeLimit, WriteProblem::TooLarge)) {
        result.note = *refusal;
        return result;
    }
    // Stamped on a copy, so a failed save leaves the caller's record as it was.
    NoteRecord stamped = record;
    stamped.savedAt = savedAtStamp(m_clock.now());
    const auto bytes = utf8ToGb18030(formatNoteRecord(stamped));
    // Measured after encoding, as the limit counts the file's bytes: a common Chinese character
    // takes 3 in UTF-8 but 2 in GB18030.
    if (!bytes || bytes->size() > kNoteFileSizeLimit) {
        const WriteProblem problem = bytes ? WriteProblem::TooLarge : WriteProblem::UnstorableCharacter;
        result.note = WriteResult::failure(WriteStep::Encode, pathOf(slot), problem, {});
        return result;
    }
    result.note = replaceFileContents(pathOf(slot), *bytes);
    if (!result.note)
        return result;
    record = stamped;
    result.writtenBytes = *bytes;
    // A failure here leaves the note saved: saved() is true, madeCurrent() false.
    result.currentNote = SettingsRecordFile(m_folder).write(SettingsRecord::CurrentNote, slot);
    return result;
}

}  // namespace kivora
