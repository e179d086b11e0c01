// remin.ini: a file of any bytes reads as three entries that the file's line can carry;
// written back they read the same; a line of three quoted entries reads exactly as
// written; changing one slot's entry writes the other two back byte for byte.
#include "core/reminders/reminderschedulefile.h"
#include "tests/fuzz/fuzzsupport.h"

namespace kivora {
namespace {

// Text between quotes on one line: anything but a quote or a line end.
std::string consumeEntry(FuzzedDataProvider &input)
{
    std::string entry = input.ConsumeRandomLengthString(16);
    std::erase_if(entry, [](char c) { return c == '"' || c == '\r' || c == '\n'; });
    return entry;
}

std::string lineOf(const ReminderSchedule &schedule)
{
    const auto &e = schedule.entries;
    return "\"" + e[0] + "\",\"" + e[1] + "\",\"" + e[2] + "\"\r\n";
}

void checkCarriable(const ReminderSchedule &schedule)
{
    for (const std::string &entry : schedule.entries)
        KV_REQUIRE(entry.find_first_of("\"\r\n") == std::string::npos);
}

}  // namespace
}  // namespace kivora

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace kivora;
    FuzzedDataProvider input(data, size);
    const auto &folder = fuzz::ScratchFolder::fresh();
    const auto path = folder / "remin.ini";
    const ReminderScheduleFile file(folder);

    fuzz::writeBytes(path, input.ConsumeRandomLengthString(80));
    const ReminderSchedule found = file.read();
    checkCarriable(found);
    KV_REQUIRE(file.write(found).ok);
    KV_REQUIRE(fuzz::readBytes(path) == lineOf(found));
    KV_REQUIRE(file.read() == found);

    ReminderSchedule written;
    for (std::string &entry : written.entries)
        entry = consumeEntry(input);
    fuzz::writeBytes(path, lineOf(written) + input.ConsumeRandomLengthString(16));
    KV_REQUIRE(file.read() == written);

    const NoteSlot slot = input.ConsumeIntegralInRange<NoteSlot>(1, 3);
    ReminderSchedule changed = written;
    changed.setEntry(slot, consumeEntry(input));
    KV_REQUIRE(file.write(changed).ok);
    KV_REQUIRE(fuzz::readBytes(path) == lineOf(changed));
    KV_REQUIRE(file.read() == changed);
    return 0;
}
