#include "notefile.h"

#include "durablefile.h"
#include "filebytes.h"
#include "gb18030.h"
#include "notefileformat.h"
#include "savedatstamp.h"
#include "settingsrecordfile.h"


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
    const auto bytes = readFileBytes(pathOf(slot));
    if (!bytes)
        return loaded;
    const ParsedNote parsed = parseNoteRecord(gb18030ToUtf8(*bytes));
    loaded.record = parsed.record;
    loaded.found = true;
    loaded.complete = parsed.complete;
    return loaded;
}

WriteResult NoteFile::save(NoteSlot slot, NoteRecord &record) const
{
    if (!isNoteSlot(slot))
        return WriteResult::failure("no such note: " + std::to_string(slot));
    NoteRecord stamped = record;
    stamped.savedAt = savedAtStamp(m_clock.now());
    WriteResult result = replaceFileContents(pathOf(slot), utf8ToGb18030(formatNoteRecord(stamped)));
    if (!result)
        return result;
    record = stamped;
    if (!SettingsRecordFile(m_folder).write(SettingsRecord::CurrentNote, slot))
        return WriteResult::failure("the note was saved, but config.dat could not be written");
    return result;
}

}  // namespace kivora
