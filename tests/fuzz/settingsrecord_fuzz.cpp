// config.dat: any file content, then a run of record reads and writes. Each call must
// move exactly one nine-byte record: the file is compared after every call with what
// the fixed-record layout says it holds.
#include "core/formats/notechoice.h"
#include "core/formats/settingsrecordfile.h"
#include "tests/fuzz/fuzzsupport.h"

namespace kivora {
namespace {

using fuzz::readBytes;

constexpr SettingsRecord kRecords[] = {SettingsRecord::NoteAutostart, SettingsRecord::Reserved,
                                       SettingsRecord::ManagerAutostart, SettingsRecord::CurrentNote,
                                       SettingsRecord::ReminderNote, SettingsRecord::ShowReminderNote};

size_t offsetOf(SettingsRecord record) { return (static_cast<size_t>(record) - 1) * 9; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

void checkRead(const SettingsRecordFile &file, SettingsRecord record, const std::string &bytes)
{
    const size_t offset = offsetOf(record);
    const bool present = bytes.size() >= offset + 9;
    const auto read = file.read(record);
    KV_REQUIRE(read.has_value() == present);
    if (!present) {
        KV_REQUIRE(file.numericValue(record) == 0);
        KV_REQUIRE(!file.characterValue(record));
        return;
    }
    KV_REQUIRE(*read == bytes.substr(offset, 9));
    const char ninth = bytes[offset + 8];
    const auto character = file.characterValue(record);
    KV_REQUIRE(character.has_value() == isDigit(ninth));
    KV_REQUIRE(!character || *character == ninth);
    KV_REQUIRE(file.numericValue(record) == (isDigit(ninth) ? ninth - '0' : 0));
}

// What a write of `digit` into `record` leaves in a file that held `bytes`.
std::string afterWrite(std::string bytes, SettingsRecord record, int digit)
{
    const auto key = settingsKeyPart(record);
    if (!key || digit < 0 || digit > 9)
        return bytes;
    const size_t offset = offsetOf(record);
    if (bytes.size() < offset + 9)
        bytes.resize(std::max(bytes.size(), offset + 9), '\0');
    bytes.replace(offset, 9, *key + static_cast<char>('0' + digit));
    return bytes;
}

// The note a starting program opens on: record 5's when record 6 holds 1 and record 5
// names a note, else record 4's where it names one, else note 1.
void checkNoteToOpen(const SettingsRecordFile &file, const std::string &bytes)
{
    const auto named = [&](SettingsRecord record) -> int {
        const size_t offset = offsetOf(record);
        const char ninth = bytes.size() >= offset + 9 ? bytes[offset + 8] : '\0';
        return ninth >= '1' && ninth <= '3' ? ninth - '0' : 0;
    };
    const bool reminded = bytes.size() >= offsetOf(SettingsRecord::ShowReminderNote) + 9
                          && bytes[offsetOf(SettingsRecord::ShowReminderNote) + 8] == '1';
    int expected = reminded ? named(SettingsRecord::ReminderNote) : 0;
    if (!expected)
        expected = named(SettingsRecord::CurrentNote);
    KV_REQUIRE(noteToOpen(file) == (expected ? expected : 1));
}

}  // namespace
}  // namespace kivora

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace kivora;
    FuzzedDataProvider input(data, size);
    const auto &folder = fuzz::ScratchFolder::fresh();
    const auto path = folder / "config.dat";
    std::string expected;
    if (input.ConsumeBool()) {
        expected = input.ConsumeRandomLengthString(80);
        fuzz::writeBytes(path, expected);
    }
    const SettingsRecordFile file(folder);
    while (input.remaining_bytes() > 0) {
        const SettingsRecord record = input.PickValueInArray(kRecords);
        if (input.ConsumeBool()) {
            checkRead(file, record, expected);
        } else {
            const int digit = input.ConsumeIntegralInRange(-1, 10);
            const bool accepted = file.write(record, digit).ok;
            KV_REQUIRE(accepted == (settingsKeyPart(record).has_value() && digit >= 0 && digit <= 9));
            expected = afterWrite(expected, record, digit);
        }
        KV_REQUIRE(fuzz::readBytes(path) == expected);
    }
    checkNoteToOpen(file, expected);
    return 0;
}
