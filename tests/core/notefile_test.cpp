/*
 * Tests saving and loading of note slots 1 to 3 on real files in temporary folders, from exact
 * bytes up to races between processes. A record goes through formatting and GB18030 encoding into
 * its file and comes back through load, with a clock set to a fixed moment where the stamp
 * matters. Refused saves are checked for what they must leave alone: the old file, the caller's
 * record and config.dat. The tests left out on Windows kill savers or hold them at a chosen
 * moment, by hooks in the save and lock code and by pipes. Those hooks belong to the whole
 * process, so they are set in a forked child or cleared again by the test.
 */
#include "core/formats/notefile.h"
#include "core/formats/notefileformat.h"
#include "core/formats/notepositionfile.h"
#include "core/formats/notesizelimit.h"
#include "core/text/gb18030.h"
#include "core/time/settableclock.h"
#ifndef _WIN32
#include "core/files/filelock.h"
#include "core/files/inplacesavestep.h"
#endif
#include "tests/support/tempfolder.h"
#ifndef _WIN32
#include "tests/support/fileopens.h"
#include "tests/support/unprivileged.h"
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#ifndef _WIN32
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <optional>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#endif

namespace kivora {
namespace {

using test::TempFolder;

// Clocks set to this moment give a known stamp, so whole files can be compared. Its hour has one
// digit, which shows that the stamp writes 9 and not 09, while month and day get two digits.
const LocalDateTime kSunday{2010, 3, 7, 9, 5, 7};

// "03-07-2010 星期日 9:05:07" and "宋体" as code page 936 writes them.
const std::string kStampCp936 = "03-07-2010 \xD0\xC7\xC6\xDA\xC8\xD5 9:05:07";
const std::string kSongTiCp936 = "\xCB\xCE\xCC\xE5";
// "便条" and "开会, 带上报告" on two lines.
const std::string kTextCp936 = "\xB1\xE3\xCC\xF5\r\n\xBF\xAA\xBB\xE1, \xB4\xF8\xC9\xCF\xB1\xA8\xB8\xE6";

// The fields in order: stamp, text, back colour, font name, font size, bold, italic. The CR LF
// inside the quoted text belongs to the text; only the one after the last field ends the record.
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

    // With the file removed, the bytes compared below can only come from the save. They match
    // because the save stamps the record anew and the clock stands at the very moment of the
    // hand-made stamp.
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
    // The save writes the clock's time into the caller's record too, in place of the stamp it came
    // with.
    EXPECT_EQ(record.savedAt, "03-07-2010 星期日 9:05:07");
    EXPECT_EQ(gb18030ToUtf8(folder.readBytes("note3.dat")),
              "\"03-07-2010 星期日 9:05:07\",\"text\",0,\"\",9.75,#FALSE#,#TRUE#\r\n");
    // The number of the current note is the fourth record of nine bytes in config.dat. The three
    // records before it were never written, which gives 3 × 9 = 27 zero bytes.
    EXPECT_EQ(folder.readBytes("config.dat"), std::string(27, '\0') + "[KVnum]=3");
}

TEST(NoteFile, SaveOfANonSlotWritesNothing)
{
    TempFolder folder;
    SettableClock clock;
    NoteRecord record;
    // The valid slots are 1 to 3, so 0 and 4 lie just outside either end. The empty folder
    // afterwards shows that config.dat was not touched either.
    for (int slot : {0, 4, -1})
        EXPECT_FALSE(NoteFile(folder.path(), clock).save(slot, record).saved());
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

struct RoundTripCase {
    const char *name;
    NoteRecord record;
    std::string storedSize;  // the size field as it stands in the file
};

// GoogleTest finds this overload by the argument's type and names the case with it; otherwise it
// would print the parameter as a dump of its bytes.
void PrintTo(const RoundTripCase &c, std::ostream *os) { *os << c.name; }

class NoteRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(NoteRoundTrip, ReadsBackWhatWasSaved)
{
    TempFolder folder;
    SettableClock clock(kSunday);
    NoteFile notes(folder.path(), clock);
    // A copy, because the save changes the stamp. The loaded record is then compared with the
    // stamped one, so the stamp makes the round trip as well.
    NoteRecord record = GetParam().record;
    ASSERT_TRUE(notes.save(1, record).madeCurrent());
    const LoadedNote loaded = notes.load(1);
    EXPECT_TRUE(loaded.complete);
    EXPECT_EQ(loaded.record, record);
    const std::string file = gb18030ToUtf8(folder.readBytes("note.dat"));
    // The search takes in the comma before the size and the start of the bold field after it, so a
    // size stored as 12.0 would not pass for 12.
    EXPECT_NE(file.find("," + GetParam().storedSize + ",#"), std::string::npos) << file;
}

// The texts hold what the format could mistake for its own marks: commas, line ends at the end of
// the text, double quotes within it and at its end. U+E765 stands once before a q and once at the
// end, and must come back unchanged in both places.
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
    // Three text fields with a pair of quotes each make six. A seventh would be a quote from the
    // text itself, which a reader would take for the end of the field.
    EXPECT_EQ(std::count(line.begin(), line.end(), '"'), 6);
}

struct DamagedCase {
    const char *name;
    std::string bytes;
    NoteRecord expected;
    // Tells that all the fields were there, not that each could be understood: x in the colour's
    // place gives 0 and the record still counts as complete. A missing line end does not matter
    // here.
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

// Fields that were not reached keep their defaults, and a text cut before its closing quote keeps
// what there is of it. For the booleans -1 reads as true and 0 as false. The size 1e39 is beyond
// the largest float, about 3.4e38, and reads as 0.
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
        DamagedCase{"sizeBeyondTheFloatRange", "\"s\",\"t\",0,\"\",1e39,#TRUE#,#TRUE#\r\n",
                    {"s", "t", 0, "", 0.0f, true, true}, true},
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
    // The stamp tells when the note was last saved, so a failed save must not change it in the
    // caller's record.
    EXPECT_EQ(record.savedAt, "before");
    EXPECT_FALSE(folder.exists("config.dat"));  // not made the current note either
}

#ifndef _WIN32
TEST(NoteFile, ANoteFileThatCannotBeReadIsNotWrittenOver)
{
    // The programs show such a note as empty; saving that would replace the real note.
    TempFolder folder;
    folder.writeBytes("note2.dat", "the note no one could read");
    test::makeWritableByAll(folder.path());
    // Only the write bit is left, so reading the note is denied. The folder is writable by all, so
    // a new file could still take the note's place if the save went on without having read the old
    // one.
    std::filesystem::permissions(folder / "note2.dat", std::filesystem::perms::owner_write);
    const std::string outcome = test::runUnprivileged([&] {
        SettableClock clock(kSunday);
        NoteRecord record{"before", "typed over an empty window", 0, "", 9.0f, false, false};
        const NoteSaveResult result = NoteFile(folder.path(), clock).save(2, record);
        if (result.saved())
            return std::string("saved");
        // The outcome is put together from parts, so a mismatch shows which condition did not
        // hold: the step, the cause or the untouched stamp.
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
#endif

// A note file of exactly `size` bytes, its text all "x".
std::string noteFileOfSize(size_t size)
{
    const std::string head = "\"s\",\"", tail = "\",0,\"\",9,#FALSE#,#FALSE#\r\n";
    // The size must be at least 31, the 5 bytes of the head and the 26 of the tail; a smaller one
    // would wrap the unsigned subtraction. A size of 100 gives a text of 69 characters.
    return head + std::string(size - head.size() - tail.size(), 'x') + tail;
}

struct SizeLimitCase {
    const char *name;
    size_t size;
    bool opens;
};

void PrintTo(const SizeLimitCase &c, std::ostream *os) { *os << c.name; }

class NoteSizeLimit : public ::testing::TestWithParam<SizeLimitCase> {};

TEST_P(NoteSizeLimit, OpensUpToTheLimitAndIsNeverWrittenOverBeyondIt)
{
    TempFolder folder;
    const std::string bytes = noteFileOfSize(GetParam().size);
    folder.writeBytes("note2.dat", bytes);
    SettableClock clock(kSunday);
    const NoteFile notes(folder.path(), clock);
    const LoadedNote loaded = notes.load(2);
    // A note over the limit also counts as not found, so tooLarge is what tells it from a missing
    // file.
    EXPECT_EQ(loaded.tooLarge, !GetParam().opens);
    EXPECT_EQ(loaded.found, GetParam().opens);
    // Neither the head nor the tail contains an x, so the number of x in the file is the length of
    // its text.
    EXPECT_EQ(loaded.record.noteText.size(), GetParam().opens ? std::count(bytes.begin(), bytes.end(), 'x') : 0);

    NoteRecord record{"", "typed into the window", 0, "", 9.0f, false, false};
    // The new record is tiny, so a refusal can only come from the size of the file already there.
    // That is why the step is ReadExisting and not Encode.
    const NoteSaveResult result = notes.save(2, record);
    EXPECT_EQ(result.saved(), GetParam().opens);
    if (!GetParam().opens) {
        EXPECT_EQ(result.note.step, WriteStep::ReadExisting);
        EXPECT_EQ(result.note.problem, WriteProblem::TooLarge);
        EXPECT_EQ(folder.readBytes("note2.dat"), bytes);
        EXPECT_FALSE(folder.exists("config.dat"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NoteSizeLimit,
                         ::testing::Values(SizeLimitCase{"atTheLimit", kNoteFileSizeLimit, true},
                                           SizeLimitCase{"oneByteOver", kNoteFileSizeLimit + 1, false},
                                           SizeLimitCase{"tenMegabytes", 10 << 20, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(NoteFile, ANoteTooLargeToOpenAgainIsNotSaved)
{
    TempFolder folder;
    folder.writeBytes("note.dat", kHandMadeFile);
    SettableClock clock(kSunday);
    // The text alone is as large as the limit, so the stamp, the quotes and the other fields push
    // the file over it. This is found while encoding, before the old note is touched.
    NoteRecord record{"before", std::string(kNoteFileSizeLimit, 'x'), 0, "", 9.0f, false, false};
    const NoteSaveResult result = NoteFile(folder.path(), clock).save(1, record);
    EXPECT_FALSE(result.saved());
    EXPECT_EQ(result.note.step, WriteStep::Encode);
    EXPECT_EQ(result.note.problem, WriteProblem::TooLarge);
    EXPECT_EQ(folder.readBytes("note.dat"), kHandMadeFile);
    EXPECT_EQ(record.savedAt, "before");
    EXPECT_EQ(describeWriteFailure(result.note), "无法把文字写入文件“" + (folder / "note.dat").string()
                                                     + "”：便条文件不能大于256 KB。");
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
    // The two halves of a save report apart: note stands for the note file and currentNote for
    // config.dat. The stamp follows the first, since the words are in the note file even though
    // the second failed.
    EXPECT_FALSE(result.currentNote);
    EXPECT_EQ(result.currentNote.path, folder / "config.dat");
    EXPECT_EQ(record.savedAt, "03-07-2010 星期日 9:05:07");
    EXPECT_EQ(NoteFile(folder.path(), clock).load(2).record.noteText, "new words");
}

// Characters whose stored bytes the C library's own tables get wrong or refuse: each is
// saved as these bytes (code page 936's where it has the character) and reads back as
// itself, also between other text.
struct StoredCharacterCase {
    std::string utf8;
    std::string bytes;
};

void PrintTo(const StoredCharacterCase &c, std::ostream *os)
{
    // Goes through unsigned char because a plain char may be signed: the byte 0xA6 would then
    // become a negative int and print as ffffffa6.
    for (unsigned char byte : c.bytes)
        *os << std::hex << static_cast<int>(byte);
}

class StoredCharacter : public ::testing::TestWithParam<StoredCharacterCase> {};

TEST_P(StoredCharacter, IsSavedAsItsOwnBytesAndReadsBack)
{
    // The character stands once before a two-byte one and once at the end, so a code of the wrong
    // length would spoil its neighbour or the end of the text.
    const std::string text = "a" + GetParam().utf8 + "便" + GetParam().utf8;
    EXPECT_EQ(utf8ToGb18030(text), "a" + GetParam().bytes + "\xB1\xE3" + GetParam().bytes);
    EXPECT_EQ(gb18030ToUtf8("a" + GetParam().bytes + "\xB1\xE3" + GetParam().bytes), text);

    TempFolder folder;
    SettableClock clock(kSunday);
    NoteFile notes(folder.path(), clock);
    NoteRecord record{"", text, 0, "", 9.0f, false, false};
    ASSERT_TRUE(notes.save(1, record).saved());
    EXPECT_NE(folder.readBytes("note.dat").find("a" + GetParam().bytes + "\xB1\xE3"), std::string::npos);
    EXPECT_EQ(notes.load(1).record.noteText, text);
}

std::vector<StoredCharacterCase> storedCharacterCases()
{
    // Code page 936 writes the euro sign as the single byte 0x80, where the GB18030 standard has
    // the two bytes 0xA2 0xE3.
    std::vector<StoredCharacterCase> cases{{"€", "\x80"}};
    // The private-use characters keep the two-byte codes code page 936 gives them ...
    const std::pair<int, int> privateUse[] = {
        {0xE78D, 0xA6D9}, {0xE78E, 0xA6DA}, {0xE78F, 0xA6DB}, {0xE790, 0xA6DC}, {0xE791, 0xA6DD},
        {0xE792, 0xA6DE}, {0xE793, 0xA6DF}, {0xE794, 0xA6EC}, {0xE795, 0xA6ED}, {0xE796, 0xA6F3},
        {0xE816, 0xFE51}, {0xE817, 0xFE52}, {0xE818, 0xFE53}, {0xE81E, 0xFE59}, {0xE826, 0xFE61},
        {0xE82B, 0xFE66}, {0xE82C, 0xFE67}, {0xE831, 0xFE6C}, {0xE832, 0xFE6D}, {0xE83B, 0xFE76},
        {0xE843, 0xFE7E}, {0xE854, 0xFE90}, {0xE855, 0xFE91}, {0xE864, 0xFEA0}};
    for (const auto &[codePoint, code] : privateUse) {
        // Puts the UTF-8 bytes together by hand. The three-byte form fits the whole table, as its
        // code points lie between U+0800 and U+FFFF: U+E78D becomes EE 9E 8D. Its stored code
        // 0xA6D9 is split below into A6 and D9, high byte first.
        const std::string utf8{static_cast<char>(0xE0 | codePoint >> 12), static_cast<char>(0x80 | (codePoint >> 6 & 0x3F)),
                               static_cast<char>(0x80 | (codePoint & 0x3F))};
        cases.push_back({utf8, {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)}});
    }
    // ... and the characters that newer tables put on those codes keep their four-byte forms.
    cases.insert(cases.end(), {{"︐", "\x84\x31\x82\x36"}, {"︙", "\x84\x31\x83\x35"},
                               {"\u9FB4", "\x82\x35\x90\x37"}, {"\u9FBB", "\x82\x35\x91\x34"},
                               {"\U00020087", "\x95\x32\x90\x31"}, {"\U000241FE", "\x96\x35\xB6\x30"}});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredCharacter, ::testing::ValuesIn(storedCharacterCases()));

TEST(NoteFile, TextThatCannotBeStoredIsAFailedSaveThatKeepsTheOldFile)
{
    TempFolder folder;
    SettableClock clock(kSunday);
    NoteFile notes(folder.path(), clock);
    NoteRecord old{"", "old words", 0, "", 9.0f, false, false};
    ASSERT_TRUE(notes.save(1, old).saved());
    const std::string before = folder.readBytes("note.dat");
    // Three ways of not being UTF-8: a character cut short, a continuation byte without a lead
    // byte, and an encoded surrogate, here U+D800.
    for (const std::string text : {"cut \xE4\xBE", "stray \xBF byte", "surrogate \xED\xA0\x80"}) {
        NoteRecord record{"", text, 0, "", 9.0f, false, false};
        const NoteSaveResult result = notes.save(1, record);
        EXPECT_FALSE(result.saved()) << text;
        EXPECT_EQ(result.note.step, WriteStep::Encode);
        EXPECT_EQ(describeWriteFailure(result.note).find("无法把文字写入文件"), 0u);
        EXPECT_EQ(folder.readBytes("note.dat"), before);
    }
    // Encoding gives no value for such text, whereas decoding puts U+FFFD in place of bad bytes. A
    // save can therefore refuse instead of storing altered words.
    EXPECT_EQ(utf8ToGb18030("cut \xE4\xBE"), std::nullopt);
}

#ifndef _WIN32
// A process killed in the middle of saving must leave either the old or the new note.
TEST(NoteFile, KillingTheSaverNeverLeavesAPartialNote)
{
    TempFolder folder;
    SettableClock clock(kSunday);
    NoteFile notes(folder.path(), clock);
    // The two texts differ in letter and in length, so a cut file or a mixture of both equals
    // neither.
    const std::string first(200000, 'a');
    const std::string second = std::string(150000, 'b') + "便条";
    NoteRecord record{"", first, 0, "", 9.0f, false, false};
    ASSERT_TRUE(notes.save(1, record).madeCurrent());

    std::mt19937 random(12345);
    for (int round = 0; round < 60; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            NoteRecord changing{"", first, 0, "", 9.0f, false, false};
            // The loop has no end, so the child never runs on into the parent's part of the test.
            // It starts with the second text, which differs from the note already saved.
            for (int i = 0;; ++i) {
                changing.noteText = i % 2 ? first : second;
                notes.save(1, changing);
            }
        }
        // Waits from 1 to just under 21 milliseconds, so the kill falls at a different point of
        // the saving in different rounds. The fixed seed repeats the same delays in each run of
        // the test.
        usleep(1000 + random() % 20000);
        kill(child, SIGKILL);
        // Once the child has been waited for it is gone, so no save is running while the note is
        // loaded.
        waitpid(child, nullptr, 0);

        const LoadedNote loaded = notes.load(1);
        ASSERT_TRUE(loaded.complete) << "round " << round;
        ASSERT_TRUE(loaded.record.noteText == first || loaded.record.noteText == second) << "round " << round;
    }
}

// A file caught in the middle of a save in place by a writer that takes no lock looks cut
// off, or has the old note's tail after the new one; readers read it again (a few times)
// and keep the last read. Whole files are read once.
struct SettlingCase {
    const char *name;
    const char *file;
    std::string bytes;
    int reads;
};

void PrintTo(const SettlingCase &c, std::ostream *os) { *os << c.name; }

class SettlingRead : public ::testing::TestWithParam<SettlingCase> {};

TEST_P(SettlingRead, ReadsAgainOnlyWhatIsNotWhole)
{
    TempFolder folder;
    folder.writeBytes(GetParam().file, GetParam().bytes);
    SettableClock clock(kSunday);
    NoteRecord loaded;
    NotePosition position;
    // Only opens of the file under test are counted. Both readers run in each case, but the other
    // one's file does not exist and adds nothing to the count.
    const int opens = test::opensDuring(folder / GetParam().file, [&] {
        loaded = NoteFile(folder.path(), clock).load(1).record;
        position = NotePositionFile(folder.path()).read();
    });
    EXPECT_EQ(opens, GetParam().reads);
    // Left out are the position files and the note that breaks off before its word is whole. The
    // note followed by an old tail must still give the text of its first record.
    if (std::string(GetParam().file) == "note.dat" && GetParam().bytes.find("new") != std::string::npos) {
        EXPECT_EQ(loaded.noteText, "new");  // the last read, its first record
    }
}

const std::string kWholeNote = "\"s\",\"new\",0,\"\",9,#FALSE#,#FALSE#\r\n";

// One read is enough for a whole file; five is where the readers stop trying. A note lacking just
// its line end is read five times, although its fields are all there, because a save in place
// could still be under way.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettlingRead,
    ::testing::Values(
        SettlingCase{"wholeNote", "note.dat", kWholeNote, 1},
        SettlingCase{"noteWithTheOldTail", "note.dat", kWholeNote + "E#,#FALSE#\r\n", 5},
        SettlingCase{"noteCutInItsText", "note.dat", "\"s\",\"ne", 5},
        SettlingCase{"noteWithoutItsLineEnd", "note.dat", "\"s\",\"new\",0,\"\",9,#FALSE#,#FALSE#", 5},
        SettlingCase{"emptyNote", "note.dat", "", 5},
        SettlingCase{"wholePosition", "pset.dat", " 585  7875 \r\n", 1},
        SettlingCase{"positionWithTheOldTail", "pset.dat", " 585  7875 \r\n875 \r\n", 5},
        SettlingCase{"positionCutShort", "pset.dat", " 585 ", 5}),
    [](const auto &info) { return std::string(info.param.name); });

// A party the test holds where it waits for a lock another holds: it says so, then stays
// until the test lets it go on.
struct HeldLockWaiter {
    // Guards the three flags below; changed is notified after one of them is set.
    std::mutex mutex;
    std::condition_variable changed;
    bool waiting = false;
    // Set when the load has ended, whether it waited or not. Without it the test would wait
    // forever for a reader that never came to the lock.
    bool finished = false;
    bool letGo = false;
};

HeldLockWaiter &heldLockWaiter()
{
    // The hook is a function without arguments, so it reaches the state it shares with the test
    // through this one object.
    static HeldLockWaiter waiter;
    return waiter;
}

void holdLockWaiter()
{
    HeldLockWaiter &held = heldLockWaiter();
    std::unique_lock lock(held.mutex);
    held.waiting = true;
    held.changed.notify_all();
    // Waiting gives up the mutex, which lets the test set letGo. The condition is checked before
    // sleeping and after each wakeup, so neither an early release nor a chance wakeup goes wrong.
    held.changed.wait(lock, [&] { return held.letGo; });
}

// A save in place holds the note file locked while its bytes change; a reader that comes
// meanwhile waits for the whole new note instead of taking what it finds. The reader is
// held where it waits, so it meets the save every time.
TEST(NoteFile, AReaderWaitsForASaveInPlaceToEnd)
{
    TempFolder folder;
    SettableClock clock(kSunday);
    NoteFile notes(folder.path(), clock);
    NoteRecord old{"", "old words", 0, "", 9.0f, false, false};
    ASSERT_TRUE(notes.save(1, old).saved());
    const std::string newNote = utf8ToGb18030(formatNoteRecord({"", "new words", 0, "", 9.0f, false, false})).value();

    // A flock lock belongs to the open file and not to the process, so this descriptor can keep
    // out the reader thread although both run in one process.
    const int saver = ::open((folder / "note.dat").c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(saver, LOCK_EX), 0);
    HeldLockWaiter &held = heldLockWaiter();
    setLockWaitHook(holdLockWaiter);
    std::string loadedText;
    std::thread reader([&] {
        loadedText = notes.load(1).record.noteText;
        const std::lock_guard lock(held.mutex);
        held.finished = true;
        held.changed.notify_all();
    });
    {
        std::unique_lock lock(held.mutex);
        held.changed.wait(lock, [&] { return held.waiting || held.finished; });
    }
    ASSERT_EQ(::pwrite(saver, newNote.data(), newNote.size(), 0), static_cast<ssize_t>(newNote.size()));
    // The new record has no stamp and is therefore shorter than the old one, whose last bytes
    // would otherwise stay behind it. Closing the descriptor then releases the lock, and only
    // after that is the reader let go.
    ASSERT_EQ(::ftruncate(saver, static_cast<off_t>(newNote.size())), 0);
    ::close(saver);
    {
        const std::lock_guard lock(held.mutex);
        held.letGo = true;
        held.changed.notify_all();
    }
    reader.join();
    // The hook holds for the whole process, and later tests take locks as well. It is cleared
    // after the join, when the reader can no longer call it.
    setLockWaitHook(nullptr);
    EXPECT_EQ(loadedText, "new words");
}

// Several processes save one note at full speed while a reader loads it and writers are
// killed at random moments, in the middle of saves. Every read must give one of the saved
// notes whole, no save may fail, and a save after it all must leave no temporary behind.
const std::vector<std::string> kRacingTexts = {std::string(3000, 'a'), "b", [] {
                                                   std::string text;
                                                   // Each round adds two characters of two bytes each
                                                   // in the file. The stored texts are thus 3000, 1 and
                                                   // 1600 bytes long, so saves that follow each other
                                                   // keep growing and shrinking the note.
                                                   for (int i = 0; i < 400; ++i)
                                                       text += "便条";
                                                   return text;
                                               }()};

pid_t startRacingWriter(const std::filesystem::path &folder, unsigned first)
{
    const pid_t writer = fork();
    if (writer == 0) {
        SettableClock clock(kSunday);
        NoteFile notes(folder, clock);
        for (unsigned i = first;; ++i) {
            NoteRecord record{"", kRacingTexts[i % kRacingTexts.size()], 0, "", 9.0f, false, false};
            // A writer ends by itself only when a save fails. Its exit status then tells it from a
            // writer that was killed.
            if (!notes.save(1, record).saved())
                _exit(3);
        }
    }
    return writer;
}

std::string saveWhileKillingAndReading(const std::filesystem::path &folder)
{
    SettableClock clock(kSunday);
    NoteFile notes(folder, clock);
    const auto isASavedNote = [](const LoadedNote &loaded) {
        return loaded.complete
               && std::find(kRacingTexts.begin(), kRacingTexts.end(), loaded.record.noteText) != kRacingTexts.end();
    };
    std::vector<pid_t> writers;
    for (unsigned i = 0; i < 3; ++i)
        writers.push_back(startRacingWriter(folder, i));
    std::mt19937 random(2026);
    int reads = 0, kills = 0, badReads = 0, failedSaves = 0;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    // A kill follows each 20th read, so 120 kills take 2400 reads and the 3000 reads decide, with
    // 150 kills by then. The five minutes end the loop on a slow machine, and the result then says
    // that there were not enough rounds.
    while ((reads < 3000 || kills < 120) && std::chrono::steady_clock::now() < giveUp) {
        badReads += !isASavedNote(notes.load(1));
        if (++reads % 20 != 0)
            continue;
        // A reference into the list, so the writer started at the end of the round takes the
        // killed one's place and three keep running.
        pid_t &victim = writers[random() % writers.size()];
        kill(victim, SIGKILL);
        int status = 0;
        waitpid(victim, &status, 0);
        // A writer that did not end by the signal had already left on its own after a failed save.
        failedSaves += !WIFSIGNALED(status);
        ++kills;
        badReads += !isASavedNote(notes.load(1));  // what the killed save left
        victim = startRacingWriter(folder, random());
    }
    for (const pid_t writer : writers) {
        kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);
    }
    // Runs after all writers are gone, so it meets no rival and has only the remains of killed
    // saves to deal with.
    NoteRecord last{"", "last", 0, "", 9.0f, false, false};
    const bool lastSaved = notes.save(1, last).saved();
    int temporaries = 0;
    // Counts the names that begin with ".note.dat."; rfind with position 0 looks at the start of
    // the name only.
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        temporaries += entry.path().filename().string().rfind(".note.dat.", 0) == 0;
    return "enough rounds: " + std::string(reads >= 3000 && kills >= 120 ? "yes" : "no")
           + ", bad reads: " + std::to_string(badReads) + ", failed saves: " + std::to_string(failedSaves)
           + ", last save: " + (lastSaved && notes.load(1).record.noteText == "last" ? "whole" : "lost")
           + ", temporaries left: " + std::to_string(temporaries);
}

// Must agree word for word with the text put together above. Comparing one string brings all the
// counts into the failure message at once.
constexpr const char *kSoundRace = "enough rounds: yes, bad reads: 0, failed saves: 0, last save: whole, temporaries left: 0";

TEST(NoteFile, SavesKilledInAWritableFolderLeaveNoTemporariesAndNoBadReads)
{
    TempFolder folder;
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    SettableClock clock(kSunday);
    // One of the racing texts, so a read that comes before the writers' first save already finds a
    // note that counts as saved. Both files are made here and then opened to all, because the race
    // runs as another, unprivileged user.
    NoteRecord first{"", kRacingTexts[1], 0, "", 9.0f, false, false};
    ASSERT_TRUE(NoteFile(folder.path(), clock).save(1, first).saved());
    test::makeWritableByAll(folder / "note.dat");
    test::makeWritableByAll(folder / "config.dat");
    EXPECT_EQ(test::runUnprivileged([&] { return saveWhileKillingAndReading(folder.path()); }), kSoundRace);
}

// A child process that saves a note in place and is held at one step of the save; it
// tells the test through a pipe when it is there and stays until killed or let go.
struct HeldSaver {
    pid_t pid = -1;
    int reached = -1;  // a byte arrives when the save is held; the end of file when it ended without
    int letGo = -1;    // a byte lets the save go on
};

// Filled in by the child after the fork and before the hooks that read them are set, so the values
// in the test process stay as they are.
InPlaceSaveStep g_holdAt;
int g_reachedPipe = -1;
int g_letGoPipe = -1;

void holdSaveAtStep(InPlaceSaveStep step)
{
    if (step != g_holdAt)
        return;
    char byte = 1;
    [[maybe_unused]] const ssize_t told = ::write(g_reachedPipe, &byte, 1);
    // Blocks until the test sends its byte. The end of file or an error also ends the read, and
    // the save then goes on.
    [[maybe_unused]] const ssize_t heard = ::read(g_letGoPipe, &byte, 1);
}

// Tells the test that this saver waits for the lock, then waits for the test's word.
void holdSaverAtLock()
{
    char byte = 2;
    [[maybe_unused]] const ssize_t told = ::write(g_reachedPipe, &byte, 1);
    [[maybe_unused]] const ssize_t heard = ::read(g_letGoPipe, &byte, 1);
    // The test sends one byte per saver, so a second wait for a lock in the same save would be
    // held with nothing to let it go. The hook is therefore taken away after its first use.
    setLockWaitHook(nullptr);
}

HeldSaver startHeldSaver(const std::filesystem::path &folder, const std::string &text,
                         std::optional<InPlaceSaveStep> holdAt, bool holdAtLock)
{
    int reached[2], letGo[2];
    if (::pipe2(reached, O_CLOEXEC) != 0 || ::pipe2(letGo, O_CLOEXEC) != 0)
        return {};
    // Each side closes the pipe ends it does not use. The child then has the only write end of
    // reached, so its exit shows as the end of file in the test.
    const pid_t pid = fork();
    if (pid == 0) {
        ::close(reached[0]);
        ::close(letGo[1]);
        g_reachedPipe = reached[1];
        g_letGoPipe = letGo[0];
        if (holdAt) {
            g_holdAt = *holdAt;
            setInPlaceSaveHook(holdSaveAtStep);
        }
        if (holdAtLock)
            setLockWaitHook(holdSaverAtLock);
        SettableClock clock(kSunday);
        NoteRecord record{"", text, 0, "", 9.0f, false, false};
        // Leaves by _exit, so the child neither goes on with the parent's test nor writes out
        // buffered output copied from it. Status 0 means saved and 3 not saved.
        _exit(NoteFile(folder, clock).save(1, record).saved() ? 0 : 3);
    }
    ::close(reached[1]);
    ::close(letGo[0]);
    return {pid, reached[0], letGo[1]};
}

// What the saver said: 1 held at the step, 2 held at the lock, 0 ended without either.
int heardFrom(const HeldSaver &saver)
{
    char byte = 0;
    // Blocks until the saver speaks or ends, so once this gives 1 the save is standing at its
    // step.
    return ::read(saver.reached, &byte, 1) == 1 ? byte : 0;
}

int endOf(HeldSaver &saver, bool kill)
{
    // Kills the saver where it is held or sends the byte it waits for. The call is written ::kill
    // because the parameter hides the function's name. The saver is then waited for, so its save
    // is over when this returns.
    if (kill)
        ::kill(saver.pid, SIGKILL);
    else
        [[maybe_unused]] const ssize_t told = ::write(saver.letGo, "g", 1);
    int status = 0;
    ::waitpid(saver.pid, &status, 0);
    ::close(saver.reached);
    ::close(saver.letGo);
    return status;
}

std::string noteBytes(const std::string &text)
{
    NoteRecord record{"", text, 0, "", 9.0f, false, false};
    // The same stamp that a clock at kSunday gives, so the result is byte for byte what a save of
    // this text leaves in the file.
    record.savedAt = "03-07-2010 星期日 9:05:07";
    return utf8ToGb18030(formatNoteRecord(record)).value();
}

// A note saved, and then a folder that takes no new file but lets the note files be written.
void makeFolderTakeNoNewFile(const TempFolder &folder)
{
    SettableClock clock(kSunday);
    NoteRecord first{"", "b", 0, "", 9.0f, false, false};
    // Comes before the permissions change, because it has to create note.dat and config.dat. Once
    // the folder is read-only, both can be written into but not replaced.
    NoteFile(folder.path(), clock).save(1, first);
    test::makeWritableByAll(folder / "note.dat");
    test::makeWritableByAll(folder / "config.dat");
    test::makeReadOnly(folder.path());
}

const std::pair<InPlaceSaveStep, const char *> kInPlaceSteps[] = {
    {InPlaceSaveStep::Locked, "locked"},           {InPlaceSaveStep::Reserved, "reserved"},
    {InPlaceSaveStep::TailWritten, "tail written"}, {InPlaceSaveStep::HeadWritten, "head written"},
    {InPlaceSaveStep::Cut, "cut"},
};

// Where the folder takes no new file, saves go into the file itself. A save killed at
// any step, growing the note or shrinking it, leaves a note a reader takes whole, old or
// new; the next save writes its note exactly. Each save is held at its step, so every
// step is met every time.
TEST(NoteFile, ASaveInPlaceKilledAtAnyStepLeavesAWholeNote)
{
    TempFolder folder;
    makeFolderTakeNoNewFile(folder);
    const std::string outcome = test::runUnprivileged([&] {
        std::string faults;
        const std::string longText(3000, 'a');
        for (const auto &[from, to] : {std::pair{std::string("b"), longText}, std::pair{longText, std::string("b")}}) {
            for (const auto &[step, name] : kInPlaceSteps) {
                SettableClock clock(kSunday);
                NoteFile notes(folder.path(), clock);
                NoteRecord old{"", from, 0, "", 9.0f, false, false};
                // Puts the starting text back, as the round before ended with "next" in the file.
                notes.save(1, old);
                HeldSaver saver = startHeldSaver(folder.path(), to, step, false);
                const std::string when = std::string(to.size() > from.size() ? "growing" : "shrinking") + ", " + name;
                if (heardFrom(saver) != 1)
                    faults += "; " + when + ": never held";
                endOf(saver, true);
                const LoadedNote loaded = notes.load(1);
                if (!loaded.complete || (loaded.record.noteText != from && loaded.record.noteText != to))
                    faults += "; " + when + ": a cut or mixed note";
                NoteRecord next{"", "next", 0, "", 9.0f, false, false};
                // Compares the bytes and not a loaded record, because a load takes the first
                // record and would not show old bytes left behind it.
                if (!notes.save(1, next).saved() || folder.readBytes("note.dat") != noteBytes("next"))
                    faults += "; " + when + ": the next save was not exact";
            }
        }
        // Each fault begins with "; ", and substr(2) drops that from the first one.
        return faults.empty() ? std::string("whole at every step") : faults.substr(2);
    });
    EXPECT_EQ(outcome, "whole at every step");
}

// Two saves in place take turns: one that comes while another holds the file waits for
// it to end, and the later note is the one that stays, exactly. The first save is held
// in the middle of its writing, the second where it waits for the lock.
TEST(NoteFile, ASaveInPlaceWaitsForTheOneBeforeIt)
{
    TempFolder folder;
    makeFolderTakeNoNewFile(folder);
    const std::string outcome = test::runUnprivileged([&] {
        std::signal(SIGPIPE, SIG_IGN);  // a saver that did not wait is gone before it is let go
        const std::string earlier(3000, 'a');
        HeldSaver before = startHeldSaver(folder.path(), earlier, InPlaceSaveStep::TailWritten, false);
        if (heardFrom(before) != 1)
            return std::string("the first save was never held");
        // Much shorter than the first saver's 3000 characters, so anything left of the earlier
        // note would show in the comparison of bytes at the end.
        HeldSaver after = startHeldSaver(folder.path(), "later", std::nullopt, true);
        const int second = heardFrom(after);
        // The first save must end before the second is let go, so that the lock is free by then. A
        // second saver that did not wait is only noted in the outcome, so both processes are still
        // waited for.
        endOf(before, false);
        std::string outcome = second == 2 ? "the second waited" : "the second did not wait";
        const int status = endOf(after, false);
        outcome += WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ", saved" : ", failed";
        return outcome + (folder.readBytes("note.dat") == noteBytes("later") ? ", the later note stays exactly" : ", another note stays");
    });
    EXPECT_EQ(outcome, "the second waited, saved, the later note stays exactly");
}
#endif

}  // namespace
}  // namespace kivora
