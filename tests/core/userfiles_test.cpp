// Every file the programs write, each through its own writer: who may read what they
// make, what they do with a file too large to be theirs, with a symbolic link another
// user could have put in its place, and with a file that opens but cannot be read.
#include "core/files/durablefile.h"
#include "core/files/unreadablefile.h"
#include "core/formats/notefile.h"
#include "core/formats/notefileformat.h"
#include "core/formats/notepositionfile.h"
#include "core/formats/notesizelimit.h"
#include "core/formats/settingsrecordfile.h"
#include "core/reminders/lastwatchfile.h"
#include "core/reminders/reminderschedulefile.h"
#include "core/text/gb18030.h"
#include "core/time/settableclock.h"
#include "tests/support/processio.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace kivora {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

const SettableClock kClock(LocalDateTime{2027, 1, 3, 9, 30, 0, 0});

struct Kind {
    const char *file;
    size_t limit;                                        // beyond it the file is damaged
    std::string content;                                 // a whole file as the writer leaves it
    std::function<bool(const fs::path &)> readsContent;  // the reader takes `content`, not the defaults
    std::function<WriteResult(const fs::path &)> write;
    bool refusesUnreadable;                              // a file it shows but cannot read is kept
};

WriteResult saveNote(const fs::path &folder)
{
    NoteRecord record{"", "新的字", 0, "", 9.0f, false, false};
    return NoteFile(folder, kClock).save(1, record).note;
}

std::string oldNote()
{
    return *utf8ToGb18030(formatNoteRecord(NoteRecord{"9:00", "old", 0, "", 9.0f, false, false}));
}

const std::vector<Kind> &kinds()
{
    static const std::vector<Kind> all = {
        {"note.dat", kNoteFileSizeLimit, oldNote(),
         [](const fs::path &f) { return NoteFile(f, kClock).load(1).record.noteText == "old"; }, saveNote, true},
        {"config.dat", kSettingsFileSizeLimit, "[kvrun]=0" + std::string(9, '0') + "[mainR]=0[KVnum]=2",
         [](const fs::path &f) { return SettingsRecordFile(f).numericValue(SettingsRecord::CurrentNote) == 2; },
         [](const fs::path &f) { return SettingsRecordFile(f).write(SettingsRecord::CurrentNote, 3); }, false},
        {"pset.dat", kPositionFileSizeLimit, " 600  1500 \r\n",
         [](const fs::path &f) { return NotePositionFile(f).read().left == 1500.0f; },
         [](const fs::path &f) { return NotePositionFile(f).write(NotePosition{700.0f, 800.0f}); }, true},
        {"remin.ini", kScheduleFileSizeLimit, "\"a\",\"b\",\"c\"\r\n",
         [](const fs::path &f) { return ReminderScheduleFile(f).read().entry(2) == "b"; },
         [](const fs::path &f) { return ReminderScheduleFile(f).write({{"x", "y", "z"}}); }, true},
        {"lastwatch.dat", kLastWatchFileSizeLimit, "2027-01-03 08:00:00\r\n",
         [](const fs::path &f) { return LastWatchFile(f).read().has_value(); },
         [](const fs::path &f) { return LastWatchFile(f).write(kClock.now()); }, false},
    };
    return all;
}

mode_t modeOf(const fs::path &path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

std::string bytesOf(const fs::path &path, size_t most = 1 << 20)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes(most, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(most));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

void put(const fs::path &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

long long bytesReadSoFar()
{
    return test::processIoCount("rchar:");
}

struct Umask {
    mode_t old;
    explicit Umask(mode_t mask) : old(::umask(mask)) {}
    ~Umask() { ::umask(old); }
};

// Whatever the umask lets others read, a file a writer makes is the user's alone; one
// that is there keeps the mode it has.
TEST(UserFiles, AFileMadeIsTheUsersAloneAndASaveKeepsAFilesMode)
{
    const Umask mask(022);
    for (const Kind &kind : kinds()) {
        TempFolder folder;
        ASSERT_TRUE(kind.write(folder.path())) << kind.file;
        EXPECT_EQ(modeOf(folder / kind.file), 0600u) << kind.file << " made";
        for (const mode_t mode : {0640, 0604}) {
            ::chmod((folder / kind.file).c_str(), mode);
            ASSERT_TRUE(kind.write(folder.path())) << kind.file;
            EXPECT_EQ(modeOf(folder / kind.file), mode) << kind.file << " saved again";
        }
    }
    TempFolder folder;
    ASSERT_TRUE(saveNote(folder.path()));
    EXPECT_EQ(modeOf(folder / "config.dat"), 0600u) << "config.dat made by a note's save";
}

// A file at its limit is one of ours; one byte more is damaged: read as the defaults
// (no further than the limit, however large it is) and never written over.
TEST(UserFiles, AFileBeyondItsLimitIsReadAsTheDefaultsAndKept)
{
    struct Size {
        const char *name;
        std::function<size_t(size_t)> of;  // from the limit
        bool damaged;
    };
    const Size sizes[] = {{"at the limit", [](size_t limit) { return limit; }, false},
                          {"one byte over", [](size_t limit) { return limit + 1; }, true},
                          {"sparse 1 GiB", [](size_t) { return size_t(1) << 30; }, true}};
    for (const Kind &kind : kinds()) {
        for (const Size &size : sizes) {
            SCOPED_TRACE(std::string(kind.file) + ", " + size.name);
            TempFolder folder;
            const fs::path path = folder / kind.file;
            put(path, kind.content);
            fs::resize_file(path, size.of(kind.limit));  // zero bytes after the content
            const std::string &head = kind.content;
            const long long readBefore = bytesReadSoFar();
            EXPECT_EQ(kind.readsContent(folder.path()), !size.damaged);
            const WriteResult written = kind.write(folder.path());
            EXPECT_LT(bytesReadSoFar() - readBefore, 8 * static_cast<long long>(kind.limit) + (1 << 20));
            if (!size.damaged) {
                EXPECT_TRUE(written) << describeWriteFailure(written);
                continue;
            }
            EXPECT_FALSE(written);
            EXPECT_EQ(written.step, WriteStep::ReadExisting);
            EXPECT_EQ(written.path, path);
            EXPECT_EQ(fs::file_size(path), size.of(kind.limit));
            EXPECT_EQ(bytesOf(path, head.size()), head);
        }
    }
    const TempFolder folder;
    put(folder / "pset.dat", " 600  1500 \r\n");
    fs::resize_file(folder / "pset.dat", kPositionFileSizeLimit + 1);
    EXPECT_TRUE(NotePositionFile(folder.path()).tooLarge());
    EXPECT_FALSE(SettingsRecordFile(folder.path()).tooLarge());
    EXPECT_EQ(tooLargeFileNotice(folder / "pset.dat", kPositionFileSizeLimit),
              "文件“" + (folder / "pset.dat").string()
                  + "”大于4 KB，不是它能有的大小，可能已经损坏，现按默认设置处理。\n这个文件保持原样，不会被覆盖。");
}

// Symbolic links in a file's place: written through where only the user could have made
// them, refused (and the file they name kept) where another user could have.
TEST(UserFiles, ALinkAnotherUserCouldHavePlacedIsNeverWrittenThrough)
{
    enum class Link { OwnInPrivateFolder, OtherUsersInPrivateFolder, OwnInSharedFolder, OwnInGroupFolder, OwnToShared };
    struct Case {
        const char *name;
        Link link;
        bool writtenThrough;
    };
    const Case cases[] = {
        {"own link, private folder", Link::OwnInPrivateFolder, true},
        {"another user's link", Link::OtherUsersInPrivateFolder, false},
        {"own link, folder 1777", Link::OwnInSharedFolder, false},
        {"own link, folder group-writable", Link::OwnInGroupFolder, false},
        {"own link to a link in a folder 1777", Link::OwnToShared, false},
    };
    for (const Kind &kind : kinds()) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(kind.file) + ", " + c.name);
            if (c.link == Link::OtherUsersInPrivateFolder && ::geteuid() != 0)
                continue;  // only root may give a link to another user
            TempFolder root;
            const fs::path mine = root / "mine", programs = root / "programs", shared = root / "shared";
            fs::create_directories(mine);
            fs::create_directories(programs);
            fs::create_directories(shared);
            ::chmod(shared.c_str(), 01777);
            const fs::path kept = mine / "precious";
            put(kept, kind.content);
            fs::path folder = programs;
            if (c.link == Link::OwnInSharedFolder || c.link == Link::OwnToShared)
                folder = shared;
            if (c.link == Link::OwnInGroupFolder) {
                folder = root / "group";
                fs::create_directories(folder);
                ::chmod(folder.c_str(), 0770);
            }
            if (c.link == Link::OwnToShared) {
                fs::create_symlink(kept, shared / kind.file);
                folder = programs;
                fs::create_symlink(shared / kind.file, programs / kind.file);
            } else {
                fs::create_symlink(kept, folder / kind.file);
            }
            if (c.link == Link::OtherUsersInPrivateFolder) {
                ASSERT_EQ(::lchown((folder / kind.file).c_str(), 65534, 65534), 0);
            }

            const WriteResult written = kind.write(folder);
            EXPECT_TRUE(fs::is_symlink(folder / kind.file));
            if (c.writtenThrough) {
                EXPECT_TRUE(written) << describeWriteFailure(written);
                EXPECT_NE(bytesOf(kept), kind.content);
                continue;
            }
            EXPECT_FALSE(written);
            EXPECT_EQ(written.step, WriteStep::FollowLink);
            EXPECT_EQ(written.problem, WriteProblem::UntrustedLink);
            EXPECT_EQ(bytesOf(kept), kind.content);
            EXPECT_EQ(std::distance(fs::directory_iterator(mine), fs::directory_iterator()), 1)
                << "nothing made beside the file kept";
        }
    }
    EXPECT_EQ(describeWriteFailure(WriteResult::failure(WriteStep::FollowLink, "/p/note.dat",
                                                        WriteProblem::UntrustedLink, {})),
              "“/p/note.dat”是一个符号链接，为了不改写它指向的文件，没有写入：这个链接属于别的用户，"
              "或者放在别人也能写入的文件夹中。");
}

// A file that opens and then fails at its first read (a failing disk; /proc/self/mem,
// which only reads at mapped addresses, stands for one) is no file that reads.
TEST(UserFiles, AFileThatOpensButFailsToReadIsKept)
{
    ASSERT_EQ(readStateOf("/proc/self/mem"), FileReadState::Unreadable);
    ASSERT_EQ(readStateOf("/proc/self/mem", 4096), FileReadState::Unreadable);
    for (const Kind &kind : kinds()) {
        if (!kind.refusesUnreadable)
            continue;
        SCOPED_TRACE(kind.file);
        TempFolder folder;
        fs::create_symlink("/proc/self/mem", folder / kind.file);
        const WriteResult written = kind.write(folder.path());
        EXPECT_FALSE(written);
        EXPECT_EQ(written.step, WriteStep::ReadExisting);
        EXPECT_EQ(fs::read_symlink(folder / kind.file), "/proc/self/mem");
    }
}

}  // namespace
}  // namespace kivora
