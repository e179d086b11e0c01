// Writes the files of a program folder for the end-to-end scripts, through the same save
// functions the programs use, so no script spells out a byte layout:
//   kvfixture FOLDER ITEM...
//     noteN=TEXT          note N (1 to 3), saved at 8:00 on Monday 14 Dec 2026 in the look
//                         given (else size 12, no colour or font chosen); the note becomes
//                         the current one (record 4)
//     look=COLOUR,FONT,SIZE,BOLD,ITALIC   the notes' colour and font (BOLD, ITALIC: 0 or 1)
//     records=DIGITS      config.dat's records 1 to 6, a digit each, "-" for one not written
//                         (written after every note, so record 4 is the one given here)
//     pset=TOP,LEFT       pset.dat: the note window's place in twips
//     remin=E1,E2,E3      remin.ini: the three reminder entries
// Exits 1 naming the first item it could not write.
#include "core/formats/notefile.h"
#include "core/formats/noteposition.h"
#include "core/formats/notepositionfile.h"
#include "core/formats/noterecord.h"
#include "core/formats/settingsrecord.h"
#include "core/formats/settingsrecordfile.h"
#include "core/reminders/reminderschedulefile.h"
#include "core/time/localdatetime.h"
#include "core/time/settableclock.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using namespace kivora;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> fields(const std::string &text)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    for (std::string part; std::getline(stream, part, ',');)
        parts.push_back(part);
    return parts;
}

bool readLook(const std::string &value, NoteRecord &look)
{
    const auto parts = fields(value);
    if (parts.size() != 5)
        return false;
    look.backColor = std::stoi(parts[0]);
    look.fontName = parts[1];
    look.fontSize = std::stof(parts[2]);
    look.fontBold = parts[3] == "1";
    look.fontItalic = parts[4] == "1";
    return true;
}

bool writeNote(const fs::path &folder, int slot, const std::string &text, const NoteRecord &look)
{
    if (slot < 1 || slot > 3)
        return false;
    const SettableClock clock(LocalDateTime{2026, 12, 14, 8, 0, 0, 0});
    NoteRecord note = look;
    note.noteText = text;
    return NoteFile(folder, clock).save(static_cast<NoteSlot>(slot), note).saved();
}

bool writeRecords(const fs::path &folder, const std::string &digits)
{
    if (digits.size() != kSettingsRecordCount)
        return false;
    const SettingsRecordFile records(folder);
    for (int record = 1; record <= kSettingsRecordCount; ++record) {
        const char digit = digits[static_cast<std::size_t>(record - 1)];
        if (digit == '-')
            continue;
        if (!records.write(static_cast<SettingsRecord>(record), digit - '0').ok)
            return false;
    }
    return true;
}

bool writePosition(const fs::path &folder, const std::string &value)
{
    const auto parts = fields(value);
    if (parts.size() != 2)
        return false;
    return NotePositionFile(folder).write(NotePosition{std::stof(parts[0]), std::stof(parts[1])}).ok;
}

bool writeSchedule(const fs::path &folder, const std::string &value)
{
    const auto parts = fields(value);
    if (parts.size() != 3)
        return false;
    ReminderSchedule schedule;
    for (std::size_t i = 0; i < parts.size(); ++i)
        schedule.entries[i] = parts[i];
    return ReminderScheduleFile(folder).write(schedule).ok;
}

bool writeItem(const fs::path &folder, const std::string &name, const std::string &value, NoteRecord &look)
{
    if (name == "look")
        return readLook(value, look);
    if (name.size() == 5 && name.rfind("note", 0) == 0)
        return writeNote(folder, name[4] - '0', value, look);
    if (name == "records")
        return writeRecords(folder, value);
    if (name == "pset")
        return writePosition(folder, value);
    if (name == "remin")
        return writeSchedule(folder, value);
    return false;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::cerr << "usage: kvfixture FOLDER noteN=TEXT|records=DIGITS|pset=TOP,LEFT|remin=E1,E2,E3...\n";
        return 2;
    }
    const fs::path folder = argv[1];
    // The look, then the notes: saving one makes it current, which the records given may
    // then change.
    std::vector<std::string> items(argv + 2, argv + argc);
    std::stable_partition(items.begin(), items.end(), [](const std::string &item) { return item.rfind("note", 0) == 0; });
    std::stable_partition(items.begin(), items.end(), [](const std::string &item) { return item.rfind("look=", 0) == 0; });
    NoteRecord look;
    look.fontSize = 12.0f;
    for (const auto &item : items) {
        const auto equals = item.find('=');
        if (equals == std::string::npos || !writeItem(folder, item.substr(0, equals), item.substr(equals + 1), look)) {
            std::cerr << "kvfixture: could not write " << item << " into " << folder << "\n";
            return 1;
        }
    }
    return 0;
}
