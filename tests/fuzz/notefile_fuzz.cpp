// A note file of any bytes: the reader returns well-formed UTF-8 texts and a size the
// programs can use, and what it read is saved back so that it reads the same again.
#include "core/formats/notefile.h"
#include "core/formats/notefileformat.h"
#include "core/time/settableclock.h"
#include "tests/fuzz/fuzzsupport.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace kivora;
    const auto &folder = fuzz::ScratchFolder::fresh();
    fuzz::writeBytes(folder / "note2.dat", std::string_view(reinterpret_cast<const char *>(data), size));
    const SettableClock clock;
    const NoteFile notes(folder, clock);

    const LoadedNote loaded = notes.load(2);
    KV_REQUIRE(loaded.found);
    const NoteRecord &note = loaded.record;
    KV_REQUIRE(fuzz::isValidUtf8(note.savedAt));
    KV_REQUIRE(fuzz::isValidUtf8(note.noteText));
    KV_REQUIRE(fuzz::isValidUtf8(note.fontName));
    KV_REQUIRE(std::isfinite(note.fontSize));

    // The record as the manager writes it reads back field for field.
    const ParsedNote again = parseNoteRecord(formatNoteRecord(note));
    KV_REQUIRE(again.complete);
    KV_REQUIRE(again.record == note);
    return 0;
}
