// Drives the shared files the way both programs do, through the same save functions, for
// the whole-system test of concurrent saves under random kills:
//   filestorm write FOLDER kv2|manager   saves at full speed until killed
//   filestorm check FOLDER SECONDS       reads and checks every file for that long (0: once)
//   filestorm known < TEXT               exits 0 when a text box showing note 2 holds TEXT
// A writer saves note 2 with one of its own two texts in turn (and so record 4); the
// manager's writer also writes records 1, 3, 5, 6 and remin.ini, kv2's writer pset.dat.
// The checker exits 1 with the reason at the first file that does not hold something a
// writer wrote or the fixture held.
#include "core/files/filebytes.h"
#include "core/formats/notefile.h"
#include "core/formats/notepositionfile.h"
#include "core/formats/settingsrecord.h"
#include "core/formats/settingsrecordfile.h"
#include "core/reminders/reminderschedulefile.h"
#include "core/time/systemclock.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace kivora;
namespace fs = std::filesystem;

namespace {

// Long texts, so a torn or mixed file cannot pass for a whole one.
std::string repeated(const std::string &piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

struct WriterRole {
    std::string name;
    std::vector<std::string> texts;
    NoteRecord look;  // colour and font the writer saves with
};

std::vector<WriterRole> roles()
{
    NoteRecord kv2Look;
    kv2Look.backColor = 8454143;
    kv2Look.fontName = "WenQuanYi Micro Hei";
    kv2Look.fontSize = 12;
    NoteRecord managerLook;
    managerLook.backColor = 16777215;
    managerLook.fontName = "宋体";
    managerLook.fontSize = 14;
    managerLook.fontBold = true;
    return {
        {"kv2", {repeated("便条窗口甲", 400), repeated("note window B ", 300)}, kv2Look},
        {"manager", {repeated("管理器乙", 500), repeated("manager D\r\n", 300)}, managerLook},
    };
}

// The fixture's note 2, before any writer ran.
const std::string kFixtureText = "原来的便条";
const std::string kReservedRecord = "kivora-r2";
const std::vector<std::string> kEntries = {"00000|9:00:00", "00310|8:05:00", "00007|18:30:00"};
const std::vector<NotePosition> kPositions = {{585, 7875}, {1200, 3000}};
const std::vector<std::string> kPositionLines = {" 585  7875 \r\n", " 1200  3000 \r\n"};

int writeForever(const fs::path &folder, const WriterRole &role)
{
    const SystemClock clock;
    const NoteFile notes(folder, clock);
    const SettingsRecordFile records(folder);
    const ReminderScheduleFile schedule(folder);
    const NotePositionFile position(folder);
    for (unsigned turn = 0;; ++turn) {
        NoteRecord note = role.look;
        note.noteText = role.texts[turn % 2];
        bool ok = notes.save(2, note).madeCurrent();
        if (role.name == "manager") {
            // Records 3, 5 and 6 keep their values, so a manager started meanwhile shows
            // its window and a note window opens on note 2 through record 4.
            ok = records.write(SettingsRecord::NoteAutostart, static_cast<int>(turn % 2)).ok && ok;
            ok = records.write(SettingsRecord::ManagerAutostart, 0).ok && ok;
            ok = records.write(SettingsRecord::ReminderNote, 2).ok && ok;
            ok = records.write(SettingsRecord::ShowReminderNote, 0).ok && ok;
            ReminderSchedule entries;
            for (int slot = 1; slot <= 3; ++slot)
                entries.setEntry(slot, kEntries[(turn + static_cast<unsigned>(slot)) % kEntries.size()]);
            ok = schedule.write(entries).ok && ok;
        } else {
            ok = position.write(kPositions[turn % kPositions.size()]).ok && ok;
        }
        if (!ok) {
            std::fprintf(stderr, "filestorm: the %s writer's save failed\n", role.name.c_str());
            return 2;
        }
    }
}

std::optional<std::string> checkNote(const fs::path &folder)
{
    const SystemClock clock;
    const LoadedNote loaded = NoteFile(folder, clock).load(2);
    if (!loaded.found || !loaded.complete)
        return "note2.dat is missing or incomplete";
    if (loaded.record.noteText == kFixtureText)
        return std::nullopt;
    for (const WriterRole &role : roles()) {
        for (const std::string &text : role.texts) {
            if (loaded.record.noteText != text)
                continue;
            NoteRecord expected = role.look;
            expected.noteText = text;
            expected.savedAt = loaded.record.savedAt;
            if (loaded.record != expected)
                return "note2.dat holds one writer's text with another's colour or font";
            if (loaded.record.savedAt.size() < 19)
                return "note2.dat holds a cut stamp: " + loaded.record.savedAt;
            return std::nullopt;
        }
    }
    return "note2.dat holds a text no writer wrote (" + std::to_string(loaded.record.noteText.size()) + " bytes)";
}

std::optional<std::string> checkRecords(const fs::path &folder)
{
    const auto bytes = readFileBytes(folder / "config.dat");
    if (!bytes || bytes->size() != kSettingsRecordLength * kSettingsRecordCount)
        return "config.dat is missing or not six records long";
    for (int number = 1; number <= kSettingsRecordCount; ++number) {
        const std::string record = bytes->substr(static_cast<size_t>((number - 1) * kSettingsRecordLength),
                                                 kSettingsRecordLength);
        const auto key = settingsKeyPart(static_cast<SettingsRecord>(number));
        const bool whole = key ? record.substr(0, 8) == *key && record[8] >= '0' && record[8] <= '3'
                               : record == kReservedRecord;
        if (!whole)
            return "config.dat record " + std::to_string(number) + " holds '" + record + "'";
    }
    return std::nullopt;
}

// Each file is read once per check; the strict forms below are what the writers write.
std::optional<std::string> checkSchedule(const fs::path &folder)
{
    const auto bytes = readFileBytes(folder / "remin.ini");
    if (!bytes)
        return "remin.ini is missing";
    for (const std::string &first : kEntries)
        for (const std::string &second : kEntries)
            for (const std::string &third : kEntries)
                if (*bytes == "\"" + first + "\",\"" + second + "\",\"" + third + "\"\r\n")
                    return std::nullopt;
    return "remin.ini holds '" + *bytes + "'";
}

std::optional<std::string> checkPosition(const fs::path &folder)
{
    const auto bytes = readFileBytes(folder / "pset.dat");
    if (!bytes)
        return "pset.dat is missing";
    if (std::find(kPositionLines.begin(), kPositionLines.end(), *bytes) == kPositionLines.end())
        return "pset.dat holds '" + *bytes + "'";
    return std::nullopt;
}

int checkFor(const fs::path &folder, int seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    long rounds = 0;
    do {
        for (const auto &check : {checkNote, checkRecords, checkSchedule, checkPosition}) {
            if (const auto problem = check(folder)) {
                std::fprintf(stderr, "filestorm: after %ld reads: %s\n", rounds, problem->c_str());
                return 1;
            }
        }
        ++rounds;
    } while (std::chrono::steady_clock::now() < end);
    std::printf("filestorm: %ld rounds of reads, every file whole\n", rounds);
    return 0;
}

// A text box shows the note's CR LF line breaks as LF.
bool isKnownShownText(const std::string &shown)
{
    std::vector<std::string> known = {kFixtureText};
    for (const WriterRole &role : roles())
        known.insert(known.end(), role.texts.begin(), role.texts.end());
    for (std::string text : known) {
        for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
            text.erase(at, 1);
        if (text == shown)
            return true;
    }
    return false;
}

}  // namespace

int main(int argc, char **argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "write") {
        for (const WriterRole &role : roles())
            if (role.name == args[2])
                return writeForever(args[1], role);
    }
    if (args.size() == 3 && args[0] == "check")
        return checkFor(args[1], std::stoi(args[2]));
    if (args.size() == 1 && args[0] == "known") {
        const std::string shown(std::istreambuf_iterator<char>(std::cin), {});
        return isKnownShownText(shown) ? 0 : 1;
    }
    std::fprintf(stderr, "usage: filestorm write FOLDER kv2|manager | filestorm check FOLDER SECONDS\n");
    return 64;
}
