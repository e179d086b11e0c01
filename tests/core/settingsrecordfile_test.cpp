/*
 * Checks a settings file of fixed nine-byte records, and the choice of the note to open that rests
 * on it. A record is found by position alone: record n starts at byte 9 * (n - 1), and its value
 * is the digit in its ninth byte, after an eight-byte key. The tests put raw bytes into config.dat
 * in a temporary folder, go through SettingsRecordFile and compare the values or bytes that
 * result. The last table hands such files to noteToOpen.
 */
#include "core/formats/notechoice.h"
#include "core/formats/settingsrecordfile.h"
#include "tests/support/processio.h"
#include "tests/support/tempfolder.h"
#ifndef _WIN32
#include "tests/support/unprivileged.h"
#endif

#include <cerrno>
#include <fstream>

#include <gtest/gtest.h>

namespace kivora {
namespace {

using test::TempFolder;

// Built by count, because a string made from a literal would end at its first zero byte.
std::string zeros(size_t count) { return std::string(count, '\0'); }

TEST(SettingsRecordFile, MissingFileIsCreatedEmptyAndEveryRecordIsAbsent)
{
    TempFolder folder;
    SettingsRecordFile settings(folder.path());
    EXPECT_FALSE(settings.read(SettingsRecord::ShowReminderNote));
    // An absent record reads as the number 0 but as no character at all, so only characterValue
    // can tell that it is absent.
    EXPECT_EQ(settings.numericValue(SettingsRecord::ShowReminderNote), 0);
    EXPECT_FALSE(settings.characterValue(SettingsRecord::CurrentNote));
    ASSERT_TRUE(folder.exists("config.dat"));
    EXPECT_EQ(folder.readBytes("config.dat"), "");
}

struct RecordCase {
    const char *name;
    std::string fileBytes;
    SettingsRecord record;
    int numeric;
    char character;  // '\0': no value
};

void PrintTo(const RecordCase &c, std::ostream *os) { *os << c.name; }

class RecordValues : public ::testing::TestWithParam<RecordCase> {};

TEST_P(RecordValues, ReadsTheNinthByteOfTheNumberedRecord)
{
    const RecordCase &c = GetParam();
    TempFolder folder;
    folder.writeBytes("config.dat", c.fileBytes);
    SettingsRecordFile settings(folder.path());
    EXPECT_EQ(settings.numericValue(c.record), c.numeric);
    // A missing value is folded into '\0' to match the table's convention.
    EXPECT_EQ(settings.characterValue(c.record).value_or('\0'), c.character);
}

// Six records, 54 bytes, with the reserved one second. Cut to 45 bytes it loses record six
// entirely; cut to 53 it loses only that record's value byte, which makes the record just as
// absent.
const std::string kFullFile = "[kvrun]=1" "XXXXXXXXX" "[mainR]=0" "[KVnum]=2" "[remin]=3" "[dskvr]=1";

// Reading does not limit a digit to the notes that exist: 7 comes back as 7. The range is judged
// later, in the choice of the note.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordValues,
    ::testing::Values(
        RecordCase{"first", kFullFile, SettingsRecord::NoteAutostart, 1, '1'},
        RecordCase{"current", kFullFile, SettingsRecord::CurrentNote, 2, '2'},
        RecordCase{"last", kFullFile, SettingsRecord::ShowReminderNote, 1, '1'},
        RecordCase{"keyNeverCompared", "[kvrun]=1" "XXXXXXXXX" "[mainR]=0" "anything2", SettingsRecord::CurrentNote, 2, '2'},
        RecordCase{"fortyFiveBytesLackRecordSix", kFullFile.substr(0, 45), SettingsRecord::ShowReminderNote, 0, '\0'},
        RecordCase{"partialRecordIsAbsent", kFullFile.substr(0, 53), SettingsRecord::ShowReminderNote, 0, '\0'},
        RecordCase{"zeroBytesAreAbsent", zeros(54), SettingsRecord::CurrentNote, 0, '\0'},
        RecordCase{"nonDigitIsAbsent", "[kvrun]=x", SettingsRecord::NoteAutostart, 0, '\0'},
        RecordCase{"digitAboveThree", "[kvrun]=7", SettingsRecord::NoteAutostart, 7, '7'}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SettingsRecordFile, WritingPastTheEndPadsSkippedRecordsWithZeroBytes)
{
    TempFolder folder;
    SettingsRecordFile settings(folder.path());
    ASSERT_TRUE(settings.write(SettingsRecord::ReminderNote, 2));
    // Record five starts at byte 4 * 9 = 36, so four records of zero bytes come before it. The
    // writer supplies the key itself, since the file was empty.
    EXPECT_EQ(folder.readBytes("config.dat"), zeros(36) + "[remin]=2");
    for (auto record : {SettingsRecord::NoteAutostart, SettingsRecord::ManagerAutostart, SettingsRecord::CurrentNote})
        EXPECT_FALSE(settings.characterValue(record));
    EXPECT_EQ(settings.numericValue(SettingsRecord::ReminderNote), 2);
}

TEST(SettingsRecordFile, WriteReplacesOnlyItsOwnNineBytes)
{
    TempFolder folder;
    folder.writeBytes("config.dat", kFullFile);
    SettingsRecordFile settings(folder.path());
    ASSERT_TRUE(settings.write(SettingsRecord::CurrentNote, 3));
    ASSERT_TRUE(settings.write(SettingsRecord::ShowReminderNote, 0));
    EXPECT_EQ(folder.readBytes("config.dat"),
              "[kvrun]=1" "XXXXXXXXX" "[mainR]=0" "[KVnum]=3" "[remin]=3" "[dskvr]=0");
    // The reserved record is refused by the writer, and its bytes stay as they were.
    EXPECT_FALSE(settings.write(SettingsRecord::Reserved, 1));
    EXPECT_EQ(folder.readBytes("config.dat").substr(9, 9), "XXXXXXXXX");
}

TEST(SettingsRecordFile, UnwritableFolderFailsWithoutCrashing)
{
    TempFolder folder;
    SettingsRecordFile settings(folder.path() / "no such folder");
    const WriteResult written = settings.write(SettingsRecord::CurrentNote, 1);
    EXPECT_FALSE(written);
    // A missing folder is reported and not created on the way.
    EXPECT_EQ(written.problem, WriteProblem::FolderMissing);
    EXPECT_FALSE(settings.read(SettingsRecord::CurrentNote));
}

#ifndef _WIN32
// A shared or system-wide installation: the user may read the program folder, not write it.
// A folder in config.dat's place is told as such on every system: Windows' C library
// reports it as no permission, Linux as EISDIR.
TEST(SettingsRecordFile, AFolderInTheFilesPlaceIsToldAsAFolderWhateverTheSystemsError)
{
    TempFolder folder;
    std::filesystem::create_directory(folder / "config.dat");
    const WriteResult written = SettingsRecordFile(folder.path()).write(SettingsRecord::CurrentNote, 2);
    EXPECT_FALSE(written.ok);
    EXPECT_EQ(written.problem, WriteProblem::IsAFolder);
    // The error codes are passed in by hand, so the one Windows gives can be tried here too. What
    // stands at the path decides: EACCES means a folder for config.dat, but refused access for the
    // plain file below.
    for (const int error : {EACCES, EPERM, EISDIR})
        EXPECT_EQ(writeProblemAt(folder / "config.dat", error), WriteProblem::IsAFolder) << error;
    folder.writeBytes("file", "x");
    EXPECT_EQ(writeProblemAt(folder / "file", EACCES), WriteProblem::AccessDenied);
    EXPECT_EQ(writeProblemAt(folder / "missing", ENOSPC), WriteProblem::DiskFull);
}

TEST(SettingsRecordFile, AReadOnlyFolderStillGivesItsRecords)
{
    TempFolder installed;
    installed.writeBytes("config.dat", kFullFile);
    test::makeReadOnly(installed / "config.dat");
    // Permissions go last, after the file has been written into the folder.
    test::makeReadOnly(installed.path());
    TempFolder empty;
    test::makeReadOnly(empty.path());
    const std::string seen = test::runUnprivileged([&] {
        const SettingsRecordFile settings(installed.path());
        const WriteResult refused = settings.write(SettingsRecord::CurrentNote, 3);
        const SettingsRecordFile nothing(empty.path());
        // The value is read after the refused write, so the "2" also shows that the attempt to
        // store 3 changed nothing. The three answers are joined into one string, which is compared
        // outside the unprivileged run.
        return std::string(1, settings.characterValue(SettingsRecord::CurrentNote).value_or('-'))
               + (refused.problem == WriteProblem::AccessDenied ? " refused" : " not refused")
               + (nothing.read(SettingsRecord::CurrentNote) ? " found" : " absent");
    });
    EXPECT_EQ(seen, "2 refused absent");
    EXPECT_EQ(installed.readBytes("config.dat"), kFullFile);
    EXPECT_FALSE(empty.exists("config.dat"));
}
#endif

#ifdef __linux__
// Bytes this process has handed to the kernel for writing so far.
long long bytesWrittenByThisProcess()
{
    // The count covers the whole process, so anything else written between two readings, test
    // output included, would be added to the difference.
    return test::processIoCount("wchar:");
}

// Padding the gap itself would wipe a record the other program writes into it meanwhile.
TEST(SettingsRecordFile, AWritePastTheEndHandsOverOnlyItsOwnNineBytes)
{
    TempFolder folder;
    folder.writeBytes("config.dat", "[kvrun]=1");
    SettingsRecordFile settings(folder.path());
    const long long before = bytesWrittenByThisProcess();
    ASSERT_TRUE(settings.write(SettingsRecord::ShowReminderNote, 1));
    // Record six starts at byte 45 and the file has 9, so a writer that filled the gap would hand
    // over 36 + 9 = 45 bytes. Writing beyond the end leaves the gap to the file system, which
    // reads it back as zeros.
    EXPECT_EQ(bytesWrittenByThisProcess() - before, 9);
    EXPECT_EQ(folder.readBytes("config.dat"), "[kvrun]=1" + zeros(36) + "[dskvr]=1");
}
#endif

struct ChoiceCase {
    const char *name;
    std::string fileBytes;
    NoteSlot expected;
};

void PrintTo(const ChoiceCase &c, std::ostream *os) { *os << c.name; }

class NoteChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(NoteChoice, FollowsRecordsSixFiveAndFourAndOpensNoteOneWhereTheyNameNone)
{
    TempFolder folder;
    folder.writeBytes("config.dat", GetParam().fileBytes);
    EXPECT_EQ(noteToOpen(SettingsRecordFile(folder.path())), GetParam().expected);
}

// Records one to three, 27 bytes, so that whatever a case appends begins at record four.
const std::string kHead = "[kvrun]=0" + zeros(9) + "[mainR]=0";
// Record five counts only when record six is exactly 1; a 5 there, or no record six, leads to
// record four. If record five names no note, record four is asked next, and if that is not 1 to 3
// either, note one opens. With record four 0, record five 3 and no record six, the answer is
// therefore 1 and not 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, NoteChoice,
    ::testing::Values(
        ChoiceCase{"firstStartEmptyFile", "", 1},
        ChoiceCase{"reminderShowsRecordFive", kHead + "[KVnum]=1" "[remin]=2" "[dskvr]=1", 2},
        ChoiceCase{"reminderWithoutNoteShowsTheCurrent", kHead + "[KVnum]=3" "[remin]=0" "[dskvr]=1", 3},
        ChoiceCase{"reminderWithoutAnyNote", kHead + zeros(9) + "[remin]=0" "[dskvr]=1", 1},
        ChoiceCase{"ordinaryShowsRecordFour", kHead + "[KVnum]=3" "[remin]=2" "[dskvr]=0", 3},
        ChoiceCase{"recordSixAbsent", kHead + "[KVnum]=2" "[remin]=1", 2},
        ChoiceCase{"recordSixOtherDigit", kHead + "[KVnum]=2" "[remin]=1" "[dskvr]=5", 2},
        ChoiceCase{"recordFourNotASlot", kHead + "[KVnum]=4", 1},
        ChoiceCase{"recordFourZero", kHead + "[KVnum]=0" "[remin]=3", 1},
        ChoiceCase{"recordsOneToThreeOnly", kHead, 1}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kivora
