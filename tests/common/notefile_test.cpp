/*
 * Checks how notes are stored, from the text of one record up to saving and loading whole files in
 * a temporary folder. Slots 1, 2 and 3 live in note.dat, note2.dat and note3.dat, and a successful
 * save also records the slot in config.dat as the current note. Files hold code page 936 bytes
 * while records hold UTF-8, so the tests either spell out the bytes or convert them first. A clock
 * set by the test makes the saved stamp predictable.
 */
#include "gb18030.h"
#include "notefile.h"
#include "notefileformat.h"
#include "settableclock.h"
#include "tempfolder.h"
#include "unprivileged.h"

#include <gtest/gtest.h>

#include <random>
#ifndef _WIN32
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace kivora {
namespace {

using test::TempFolder;

// In the stamp the month and day are padded to two digits, the hour is not: 03-07-2010 and
// 9:05:07.
const LocalDateTime kSunday{2010, 3, 7, 9, 5, 7};

// "03-07-2010 星期日 9:05:07" and "宋体" as code page 936 writes them.
const std::string kStampCp936 = "03-07-2010 \xD0\xC7\xC6\xDA\xC8\xD5 9:05:07";
const std::string kSongTiCp936 = "\xCB\xCE\xCC\xE5";
// "便条" and "开会, 带上报告" on two lines.
const std::string kTextCp936 = "\xB1\xE3\xCC\xF5\r\n\xBF\xAA\xBB\xE1, \xB4\xF8\xC9\xCF\xB1\xA8\xB8\xE6";

// One record has seven fields: stamp, text, colour, font name, size, bold and italic. Texts stand
// in quotes, so the comma and the line break inside the note text do not end its field.
const std::string kHandMadeFile = "\"" + kStampCp936 + "\",\"" + kTextCp936 + "\",16744576,\""
                                  + kSongTiCp936 + "\",12,#TRUE#,#FALSE#\r\n";

TEST(NoteFile, ReadsAHandMadeCodePage936FileAndWritesItBackByteForByte)
{
    TempFolder folder;
    folder.writeBytes("note2.dat", kHandMadeFile);
    SettableClock clock(kSunday);
    NoteFile notes(folder.path(), clock);

    LoadedNote loaded = notes.load(2);
    ASSERT_TRUE(loaded.found);
    EXPECT_TRUE(loaded.complete);
    EXPECT_EQ(loaded.record.savedAt, "03-07-2010 星期日 9:05:07");
    EXPECT_EQ(loaded.record.noteText, "便条\r\n开会, 带上报告");
    EXPECT_EQ(loaded.record.backColor, 16744576);
    EXPECT_EQ(loaded.record.fontName, "宋体");
    EXPECT_EQ(loaded.record.fontSize, 12.0f);
    EXPECT_TRUE(loaded.record.fontBold);
    EXPECT_FALSE(loaded.record.fontItalic);

    // With the file gone, the bytes compared below can come only from save(). They can match
    // because the clock gives the same stamp as the hand-made file.
    std::filesystem::remove(folder / "note2.dat");
    ASSERT_TRUE(notes.save(2, loaded.record).madeCurrent());
    EXPECT_EQ(folder.readBytes("note2.dat"), kHandMadeFile);
}

TEST(NoteFile, SaveStampsTheRecordAndMakesItTheCurrentNote)
{
    TempFolder folder;
    SettableClock clock(kSunday);
    NoteFile notes(folder.path(), clock);
    NoteRecord record{"old stamp", "text", 0, "", 9.75f, false, true};
    ASSERT_TRUE(notes.save(3, record).madeCurrent());
    EXPECT_EQ(record.savedAt, "03-07-2010 星期日 9:05:07");
    EXPECT_EQ(gb18030ToUtf8(folder.readBytes("note3.dat")),
              "\"03-07-2010 星期日 9:05:07\",\"text\",0,\"\",9.75,#FALSE#,#TRUE#\r\n");
    // The entry is record 4 and nine bytes long, so the three records before it fill 3 × 9 = 27
    // bytes, which read as zero in a new file.
    EXPECT_EQ(folder.readBytes("config.dat"), std::string(27, '\0') + "[KVnum]=3");
}

TEST(NoteFile, SaveOfANonSlotWritesNothing)
{
    TempFolder folder;
    SettableClock clock;
    NoteRecord record;
    // 0 and 4 lie just outside the slots 1 to 3.
    for (int slot : {0, 4, -1})
        EXPECT_FALSE(NoteFile(folder.path(), clock).save(slot, record).saved());
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

struct RoundTripCase {
    const char *name;
    NoteRecord record;
    std::string storedSize;  // the size field as it stands in the file
};

// GoogleTest finds this by argument lookup and prints the case's name in messages instead of a
// dump of the struct's bytes.
void PrintTo(const RoundTripCase &c, std::ostream *os) { *os << c.name; }

class NoteRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(NoteRoundTrip, ReadsBackWhatWasSaved)
{
    TempFolder folder;
    SettableClock clock(kSunday);
    NoteFile notes(folder.path(), clock);
    // A copy, because save() writes the new stamp into the record it is given. The comparison
    // after loading therefore covers the stamp as well.
    NoteRecord record = GetParam().record;
    ASSERT_TRUE(notes.save(1, record).madeCurrent());
    const LoadedNote loaded = notes.load(1);
    EXPECT_TRUE(loaded.complete);
    EXPECT_EQ(loaded.record, record);
    const std::string file = gb18030ToUtf8(folder.readBytes("note.dat"));
    // The comma before and the \",#\" after tie the match to the size field, which is the one
    // followed by a boolean. A size of 12 has to be stored as 12, not 12.0.
    EXPECT_NE(file.find("," + GetParam().storedSize + ",#"), std::string::npos) << file;
}

// The texts are those that could break the format: separators and line breaks inside a field,
// quotes, characters beyond code page 936, and the escape character itself, which must not be
// taken for an escape when read back.
INSTANTIATE_TEST_SUITE_P(
    Cases, NoteRoundTrip,
    ::testing::Values(
        RoundTripCase{"linesAndCommas", {"", "第一行, 逗号\r\n第二行,,\r\n\r\n", 255, "黑体", 10.5f, true, true}, "10.5"},
        RoundTripCase{"emptyText", {"", "", 0, "", 11.5f, false, false}, "11.5"},
        RoundTripCase{"quotes", {"", "他说\"明天\"见\"", 1, "Font \"X\"", 12.0f, false, false}, "12"},
        RoundTripCase{"outsideCodePage936", {"", "emoji 😀 rare 𠀀 euro €", -1, "", 9.75f, false, false}, "9.75"},
        RoundTripCase{"escapeCharacterItself", {"", "\xEE\x9D\xA5q and \xEE\x9D\xA5", 0, "", 0.0f, false, false}, "0"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(NoteFileFormat, TextsWithoutQuotesAreStoredUnchanged)
{
    const NoteRecord record{"s", "a,b\r\nc", 5, "f", 12.0f, false, false};
    EXPECT_EQ(formatNoteRecord(record), "\"s\",\"a,b\r\nc\",5,\"f\",12,#FALSE#,#FALSE#\r\n");
}

TEST(NoteFileFormat, AQuoteIsStoredWithoutADoubleQuoteCharacter)
{
    const std::string line = formatNoteRecord({"", "say \"hi\"", 0, "", 0.0f, false, false});
    EXPECT_EQ(line.find("say \""), std::string::npos);
    // Three text fields with two enclosing quotes each make six; a seventh would be one from the
    // note text, which would end the field early.
    EXPECT_EQ(std::count(line.begin(), line.end(), '"'), 6);
}

// A damaged file still gives a record: fields that were read keep their values, the others their
// defaults. The complete flag tells whether the fields were all present, not whether their
// contents made sense.
struct DamagedCase {
    const char *name;
    std::string bytes;
    NoteRecord expected;
    bool complete;
};

void PrintTo(const DamagedCase &c, std::ostream *os) { *os << c.name; }

class DamagedNote : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedNote, LoadsWhatIsThereAndLeavesTheRestEmpty)
{
    TempFolder folder;
    folder.writeBytes("note.dat", GetParam().bytes);
    SettableClock clock;
    const LoadedNote loaded = NoteFile(folder.path(), clock).load(1);
    EXPECT_EQ(loaded.record, GetParam().expected);
    EXPECT_EQ(loaded.complete, GetParam().complete);
}

// In badBytes the colour x and the size y become 0 and the boolean z false, yet the record counts
// as complete without a closing line break. Each undecodable byte there turns into one U+FFFD, and
// the quote after \\x81 still closes its field. In numbersAsBooleans, -1 reads as true and 0 as
// false.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedNote,
    ::testing::Values(
        DamagedCase{"empty", "", {}, false},
        DamagedCase{"stampOnly", "\"s\"\r\n", {"s", "", 0, "", 0.0f, false, false}, false},
        DamagedCase{"cutInsideTheText", "\"s\",\"half a te", {"s", "half a te", 0, "", 0.0f, false, false}, false},
        DamagedCase{"noSize", "\"s\",\"t\",255,\"f\"", {"s", "t", 255, "f", 0.0f, false, false}, false},
        DamagedCase{"spacesBeforeFields", "  \"s\", \t\"t\", 7 ,\"f\",  8 ,#TRUE#, #TRUE#\r\n",
                    {"s", "t", 7, "f", 8.0f, true, true}, true},
        DamagedCase{"numbersAsBooleans", "\"s\",\"t\",0,\"\",9,-1,0\r\n", {"s", "t", 0, "", 9.0f, true, false}, true},
        DamagedCase{"badBytes", "\"\xFF\xFF\",\"\x81\",x,\"\",y,z,#TRUE#",
                    {"\xEF\xBF\xBD\xEF\xBF\xBD", "\xEF\xBF\xBD", 0, "", 0.0f, false, true}, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(NoteFile, MissingFileIsNotFound)
{
    TempFolder folder;
    SettableClock clock;
    const LoadedNote loaded = NoteFile(folder.path(), clock).load(3);
    EXPECT_FALSE(loaded.found);
    EXPECT_EQ(loaded.record, NoteRecord{});
}

TEST(NoteFile, FailedSaveIsReportedAndKeepsTheOldFile)
{
    TempFolder folder;
    SettableClock clock(kSunday);
    std::filesystem::create_directory(folder / "note.dat");  // cannot be replaced by a file
    NoteRecord record{"before", "new words", 0, "", 9.0f, false, false};
    const NoteSaveResult result = NoteFile(folder.path(), clock).save(1, record);
    EXPECT_FALSE(result.saved());
    EXPECT_EQ(result.note.problem, WriteProblem::IsAFolder);
    // A failed save leaves the caller's record unstamped.
    EXPECT_EQ(record.savedAt, "before");
    EXPECT_FALSE(folder.exists("config.dat"));  // not made the current note either
}

TEST(NoteFile, ANoteFileThatCannotBeReadIsNotWrittenOver)
{
    // The programs show such a note as empty; saving that would replace the real note.
    TempFolder folder;
    folder.writeBytes("note2.dat", "the note no one could read");
    // The unprivileged user can write in the folder, so a refusal has to come from the unreadable
    // note and not from the folder's permissions.
    test::makeWritableByAll(folder.path());
    std::filesystem::permissions(folder / "note2.dat", std::filesystem::perms::owner_write);
    // The checks are folded into one string that the comparison below tests at once. A record that
    // had been stamped, for example, would add \", stamped\" to it.
    const std::string outcome = test::runUnprivileged([&] {
        SettableClock clock(kSunday);
        NoteRecord record{"before", "typed over an empty window", 0, "", 9.0f, false, false};
        const NoteSaveResult result = NoteFile(folder.path(), clock).save(2, record);
        if (result.saved())
            return std::string("saved");
        return std::string(result.note.step == WriteStep::ReadExisting ? "refused, unread" : "refused")
               + (result.note.problem == WriteProblem::ReadDenied ? ", no read permission" : "")
               + (record.savedAt == "before" ? "" : ", stamped");
    });
    EXPECT_EQ(outcome, "refused, unread, no read permission");
    EXPECT_EQ(folder.readBytes("note2.dat"), "the note no one could read");
    EXPECT_FALSE(folder.exists("config.dat"));
    EXPECT_EQ(describeWriteFailure(WriteResult::failure(WriteStep::ReadExisting, "/p/note2.dat",
                                                        WriteProblem::ReadDenied, "Permission denied")),
              "文件“/p/note2.dat”已经存在却读不出来，为了不覆盖其中的内容，没有写入：没有读取权限。（Permission denied）");
}

TEST(NoteFile, ASavedNoteThatCannotBecomeTheCurrentNoteSaysSoApart)
{
    TempFolder folder;
    SettableClock clock(kSunday);
    std::filesystem::create_directory(folder / "config.dat");  // record 4 cannot be written
    NoteRecord record{"before", "new words", 0, "", 9.0f, false, false};
    const NoteSaveResult result = NoteFile(folder.path(), clock).save(2, record);
    EXPECT_TRUE(result.saved());
    EXPECT_FALSE(result.madeCurrent());
    EXPECT_FALSE(result.currentNote);
    EXPECT_EQ(result.currentNote.path, folder / "config.dat");
    // The note itself was written, so its stamp stands even though the second step failed.
    EXPECT_EQ(record.savedAt, "03-07-2010 星期日 9:05:07");
    EXPECT_EQ(NoteFile(folder.path(), clock).load(2).record.noteText, "new words");
}

TEST(Gb18030, TheEuroSignIsCodePage936sSingleByte)
{
    // The literal is split because a hex escape takes in all hex digits that follow, and b is one.
    EXPECT_EQ(utf8ToGb18030("a€b"), "a\x80" "b");
    EXPECT_EQ(gb18030ToUtf8("a\x80" "b"), "a€b");
}

#ifndef _WIN32
// A process killed in the middle of saving must leave either the old or the new note.
TEST(NoteFile, KillingTheSaverNeverLeavesAPartialNote)
{
    TempFolder folder;
    SettableClock clock(kSunday);
    NoteFile notes(folder.path(), clock);
    // The two texts share no letter and differ in length, so a cut or mixed file equals neither.
    const std::string first(200000, 'a');
    const std::string second = std::string(150000, 'b') + "便条";
    NoteRecord record{"", first, 0, "", 9.0f, false, false};
    ASSERT_TRUE(notes.save(1, record).madeCurrent());

    // A fixed seed gives the same series of delays on each run.
    std::mt19937 random(12345);
    for (int round = 0; round < 60; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // This loop has no exit: the child ends by the signal and does not go on into the rest of
        // the test.
        if (child == 0) {
            NoteRecord changing{"", first, 0, "", 9.0f, false, false};
            for (int i = 0;; ++i) {
                // Round 0 writes the second text, so the first save already changes the file's
                // content.
                changing.noteText = i % 2 ? first : second;
                notes.save(1, changing);
            }
        }
        // Waits from 1000 to 20999 microseconds, so the kill lands at varying points of a save.
        usleep(1000 + random() % 20000);
        kill(child, SIGKILL);
        // Reaps the child and makes sure it has ended before the file is read.
        waitpid(child, nullptr, 0);

        const LoadedNote loaded = notes.load(1);
        ASSERT_TRUE(loaded.complete) << "round " << round;
        ASSERT_TRUE(loaded.record.noteText == first || loaded.record.noteText == second) << "round " << round;
    }
}
#endif

}  // namespace
}  // namespace kivora
