// A note the user could have made, saved into one slot of a program folder that already
// holds other files: it loads back equal, and the save touches nothing but its own note
// file and record 4 of config.dat.
#include "core/formats/notefile.h"
#include "core/time/settableclock.h"
#include "tests/fuzz/fuzzsupport.h"

#include <bit>
#include <cmath>

namespace kivora {
namespace {

NoteRecord consumeNote(FuzzedDataProvider &input)
{
    NoteRecord note;
    note.backColor = input.ConsumeIntegral<std::int32_t>();
    note.fontName = fuzz::consumeText(input, 8);
    const float size = std::bit_cast<float>(input.ConsumeIntegral<std::uint32_t>());
    note.fontSize = std::isfinite(size) ? size : 0.0f;
    note.fontBold = input.ConsumeBool();
    note.fontItalic = input.ConsumeBool();
    note.noteText = fuzz::consumeText(input, 200);
    return note;
}

}  // namespace
}  // namespace kivora

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace kivora;
    FuzzedDataProvider input(data, size);
    const auto &folder = fuzz::ScratchFolder::fresh();
    const std::string config = input.ConsumeRandomLengthString(70);
    fuzz::writeBytes(folder / "config.dat", config);
    for (NoteSlot slot = kFirstNoteSlot; slot <= kLastNoteSlot; ++slot)
        fuzz::writeBytes(folder / noteFileName(slot), "\"old\",\"" + std::to_string(slot) + "\"\r\n");
    const NoteSlot slot = input.ConsumeIntegralInRange<NoteSlot>(kFirstNoteSlot, kLastNoteSlot);
    const SettableClock clock(fuzz::consumeMoment(input));
    NoteRecord note = consumeNote(input);

    const NoteFile notes(folder, clock);
    NoteRecord saved = note;
    const NoteSaveResult result = notes.save(slot, saved);
    KV_REQUIRE(result.saved() && result.madeCurrent());
    note.savedAt = saved.savedAt;
    KV_REQUIRE(saved == note);  // the save changes nothing but the stamp

    const LoadedNote loaded = notes.load(slot);
    KV_REQUIRE(loaded.found && loaded.complete);
    KV_REQUIRE(loaded.record == note);

    for (NoteSlot other = kFirstNoteSlot; other <= kLastNoteSlot; ++other)
        if (other != slot)
            KV_REQUIRE(fuzz::readBytes(folder / noteFileName(other))
                       == "\"old\",\"" + std::to_string(other) + "\"\r\n");
    std::string expectedConfig = config;
    if (expectedConfig.size() < 36)
        expectedConfig.resize(36, '\0');
    expectedConfig.replace(27, 9, "[KVnum]=" + std::to_string(slot));
    KV_REQUIRE(fuzz::readBytes(folder / "config.dat") == expectedConfig);
    KV_REQUIRE(fuzz::listing(folder) == "config.dat\nnote.dat\nnote2.dat\nnote3.dat\n");
    return 0;
}
