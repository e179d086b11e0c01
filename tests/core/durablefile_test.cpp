#include "core/files/durablefile.h"
#include "core/files/leftbehindtemporaries.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include "tests/support/unprivileged.h"

#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// The file operations of a save, as this test program sees them: every fsync and rename
// is noted (with the file it touched) and then passed on to the C library.
namespace {

std::vector<std::string> &fileOperations()
{
    static std::vector<std::string> operations;
    return operations;
}

std::string pathOfDescriptor(int fd)
{
    char target[4096];
    const ssize_t length = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target);
    return length > 0 ? std::string(target, static_cast<size_t>(length)) : std::string();
}

}  // namespace

extern "C" int fsync(int fd)
{
    static auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    fileOperations().push_back("fsync " + pathOfDescriptor(fd));
    return real(fd);
}

// Set, fallocate fails as on a file system that cannot keep room (vfat, some network
// file systems).
bool &fallocateUnsupported()
{
    static bool unsupported = false;
    return unsupported;
}

extern "C" int fallocate(int fd, int mode, off_t offset, off_t length)
{
    static auto real = reinterpret_cast<int (*)(int, int, off_t, off_t)>(::dlsym(RTLD_NEXT, "fallocate"));
    if (fallocateUnsupported()) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return real(fd, mode, offset, length);
}

extern "C" int rename(const char *from, const char *to) noexcept
{
    static auto real = reinterpret_cast<int (*)(const char *, const char *)>(::dlsym(RTLD_NEXT, "rename"));
    fileOperations().push_back(std::string("rename ") + from);
    return real(from, to);
}
#endif

namespace kivora {
namespace {

using test::TempFolder;

size_t entriesIn(const std::filesystem::path &folder)
{
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                             std::filesystem::directory_iterator()));
}

TEST(DurableFile, ReplacesTheWholeFile)
{
    TempFolder folder;
    folder.writeBytes("a.dat", "a much longer old content");
    ASSERT_TRUE(replaceFileContents(folder / "a.dat", "new"));
    EXPECT_EQ(folder.readBytes("a.dat"), "new");
    EXPECT_EQ(entriesIn(folder.path()), 1u);
}

TEST(DurableFile, FailureIsReportedAndLeavesNothingBehind)
{
    TempFolder folder;
    const WriteResult missingFolder = replaceFileContents(folder / "gone" / "a.dat", "new");
    EXPECT_FALSE(missingFolder);
    EXPECT_EQ(missingFolder.step, WriteStep::CreateTemporary);
    EXPECT_EQ(missingFolder.problem, WriteProblem::FolderMissing);
    EXPECT_EQ(missingFolder.path, folder / "gone" / "a.dat");

    std::filesystem::create_directory(folder / "a.dat");  // a folder where the file should be
    const WriteResult folderInTheWay = replaceFileContents(folder / "a.dat", "new");
    EXPECT_FALSE(folderInTheWay);
    EXPECT_EQ(folderInTheWay.problem, WriteProblem::IsAFolder);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "a.dat"));
    EXPECT_EQ(entriesIn(folder.path()), 1u);
}

#ifndef _WIN32
mode_t modeOf(const std::filesystem::path &path)
{
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status.st_mode & 07777;
}

TEST(DurableFile, TheNewContentIsOnTheDiskBeforeItTakesTheName)
{
    TempFolder folder;
    folder.writeBytes("note.dat", "old");
    fileOperations().clear();
    ASSERT_TRUE(replaceFileContents(folder / "note.dat", "new"));
    const std::vector<std::string> seen = fileOperations();
    const auto renamed = std::find_if(seen.begin(), seen.end(), [](const std::string &op) { return op.rfind("rename ", 0) == 0; });
    ASSERT_NE(renamed, seen.end());
    const std::string temporary = renamed->substr(7);
    EXPECT_NE(std::find(seen.begin(), renamed, "fsync " + temporary), renamed) << "the temporary file was not flushed before the rename";
}

TEST(DurableFile, AReplacedFileKeepsItsModeAndANewOneIsTheUsersAlone)
{
    TempFolder folder;
    for (const mode_t mode : {0600, 0640, 0664}) {
        folder.writeBytes("note.dat", "old");
        ::chmod((folder / "note.dat").c_str(), mode);
        ASSERT_TRUE(replaceFileContents(folder / "note.dat", "new"));
        EXPECT_EQ(modeOf(folder / "note.dat"), mode) << std::oct << mode;
    }
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(replaceFileContents(folder / "fresh.dat", "new"));
    ::umask(mask);
    EXPECT_EQ(modeOf(folder / "fresh.dat"), 0600u);
}

TEST(DurableFile, AReplacedFileKeepsItsOwnerWhereTheProcessMayGiveItAway)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    TempFolder folder;
    folder.writeBytes("note.dat", "old");
    ASSERT_EQ(::chown((folder / "note.dat").c_str(), 65534, 65534), 0);
    ASSERT_TRUE(replaceFileContents(folder / "note.dat", "new"));
    struct stat status {};
    ::stat((folder / "note.dat").c_str(), &status);
    EXPECT_EQ(status.st_uid, 65534u);
    EXPECT_EQ(status.st_gid, 65534u);
}

TEST(DurableFile, ASymbolicLinkStaysAndItsTargetIsReplaced)
{
    TempFolder folder;
    std::filesystem::create_directory(folder / "kept");
    folder.writeBytes("kept/note.dat", "old");
    std::filesystem::create_symlink("kept/note.dat", folder / "note.dat");
    ASSERT_TRUE(replaceFileContents(folder / "note.dat", "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "note.dat"));
    EXPECT_EQ(folder.readBytes("kept/note.dat"), "new");
    EXPECT_EQ(entriesIn(folder / "kept"), 1u);
}

TEST(DurableFile, AWritableFileInAReadOnlyFolderIsRewrittenInPlace)
{
    TempFolder folder;
    folder.writeBytes("note.dat", "a longer old content");
    folder.writeBytes("locked.dat", "old");
    test::makeWritableByAll(folder / "note.dat");
    test::makeReadOnly(folder / "locked.dat");
    test::makeReadOnly(folder.path());
    const std::string outcome = test::runUnprivileged([&] {
        const WriteResult inPlace = replaceFileContents(folder / "note.dat", "new");
        const WriteResult refused = replaceFileContents(folder / "locked.dat", "new");
        return std::string(inPlace ? "written" : "refused") + " / " + (refused ? "written" : "refused")
               + (refused.problem == WriteProblem::AccessDenied ? " for lack of permission" : "");
    });
    EXPECT_EQ(outcome, "written / refused for lack of permission");
    EXPECT_EQ(folder.readBytes("note.dat"), "new");
    EXPECT_EQ(modeOf(folder / "note.dat"), 0666u) << "the mode it had";
    EXPECT_EQ(folder.readBytes("locked.dat"), "old");
    EXPECT_EQ(entriesIn(folder.path()), 2u);
}

// In a folder that takes no new file, a save the disk cannot take fails as a full disk
// and leaves the old file whole, byte for byte, whether the new content is a little or
// much longer. A file size limit stands for the disk: writes past it fail as on a full one.
TEST(DurableFile, ASaveInPlaceThatDoesNotFitKeepsTheOldFileWhole)
{
    struct Case {
        size_t oldLength, newLength;
        rlim_t limit;
        const char *outcome;
    };
    const Case cases[] = {
        {1000, 5000, 4096, "refused for a full disk"},  {10, 40000, 36864, "refused for a full disk"},
        {5000, 1000, 4096, "written"},                  {1000, 3000, 4096, "written"},
    };
    for (const Case &c : cases) {
        TempFolder folder;
        std::string old(c.oldLength, 'o');
        old.back() = '!';
        const std::string replacement(c.newLength, 'n');
        folder.writeBytes("note.dat", old);
        test::makeWritableByAll(folder / "note.dat");
        test::makeReadOnly(folder.path());
        const std::string outcome = test::runUnprivileged([&] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{c.limit, c.limit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            const WriteResult written = replaceFileContents(folder / "note.dat", replacement);
            return std::string(written ? "written" : "refused")
                   + (written.problem == WriteProblem::DiskFull && written.step == WriteStep::Write ? " for a full disk" : "");
        });
        EXPECT_EQ(outcome, c.outcome) << c.oldLength << " -> " << c.newLength;
        const std::string left = folder.readBytes("note.dat");
        EXPECT_TRUE(left == (outcome == "written" ? replacement : old))
            << c.oldLength << " -> " << c.newLength << " left " << left.size() << " bytes starting " << left.substr(0, 8);
        EXPECT_EQ(entriesIn(folder.path()), 1u);
    }
}

void saveInPlaceOnAFullDisk()
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system to fill needs root; the size-limit test covers the rest";
    TempFolder folder;
    const std::filesystem::path disk = folder / "disk";
    std::filesystem::create_directory(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0)
        GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
    struct Unmount {
        std::filesystem::path at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{disk};
    const std::string old = std::string(3000, 'o') + "!";
    {
        std::FILE *note = std::fopen((disk / "note.dat").c_str(), "wb");
        std::fwrite(old.data(), 1, old.size(), note);
        std::fclose(note);
        std::FILE *filler = std::fopen((disk / "filler").c_str(), "wb");
        const std::string block(4096, 'f');
        while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
        }
        std::fclose(filler);
    }
    test::makeWritableByAll(disk / "note.dat");
    test::makeReadOnly(disk);
    const std::string outcome = test::runUnprivileged([&] {
        const WriteResult written = replaceFileContents(disk / "note.dat", std::string(40000, 'n'));
        return std::string(written ? "written" : "refused")
               + (written.problem == WriteProblem::DiskFull ? " for a full disk" : "");
    });
    EXPECT_EQ(outcome, "refused for a full disk");
    std::ifstream note(disk / "note.dat", std::ios::binary);
    const std::string left(std::istreambuf_iterator<char>(note), {});
    EXPECT_TRUE(left == old) << "left " << left.size() << " bytes starting " << left.substr(0, 8);
}

// The same on a real disk that is full: a small file system of its own, filled up, that
// keeps room for a file's new length or (fallocate failing) cannot.
TEST(DurableFile, ASaveInPlaceOnAFullDiskKeepsTheOldFileWhole)
{
    for (const bool keepsRoom : {true, false}) {
        SCOPED_TRACE(keepsRoom ? "room kept" : "no fallocate");
        fallocateUnsupported() = !keepsRoom;
        saveInPlaceOnAFullDisk();
        fallocateUnsupported() = false;
        if (HasFatalFailure() || IsSkipped())
            return;
    }
}

// A save killed between making its temporary file and renaming it leaves the temporary;
// the next save beside it removes such leftovers, but never a live save's temporary
// (which that save holds locked) and never anything else.
TEST(DurableFile, ASaveRemovesTheTemporariesKilledSavesLeftAndNothingElse)
{
    TempFolder folder;
    std::filesystem::create_directory(folder / "kept");
    folder.writeBytes("kept/note2.dat", "old");
    std::filesystem::create_symlink("kept/note2.dat", folder / "note2.dat");
    folder.writeBytes("precious", "keep me");
    const std::pair<std::string, bool> cases[] = {
        {".note.dat.AbC123", false},      {".note.dat.zz9999", false},   {"kept/.note2.dat.Old001", false},
        {".note.dat.LiVe00", true},       {".note.dat.bak", true},       {".note.dat.AbC12", true},
        {".note.dat.AbC1234", true},      {".note.dat.AbC-23", true},    {"note.dat.AbC123", true},
        {".pset.dat.AbC123", true},       {".note2.dat.Old001", true},   {".note.dat.Link01", true},
    };
    for (const auto &[name, kept] : cases)
        if (name != ".note.dat.Link01")
            folder.writeBytes(name, "copy of a note");
    std::filesystem::create_symlink("precious", folder / ".note.dat.Link01");
    const int live = ::open((folder / ".note.dat.LiVe00").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);  // as a save in another process holds it

    ASSERT_TRUE(replaceFileContents(folder / "note.dat", "new"));
    ASSERT_TRUE(replaceFileContents(folder / "note2.dat", "new"));
    for (const auto &[name, kept] : cases)
        EXPECT_EQ(std::filesystem::symlink_status(folder / name).type() != std::filesystem::file_type::not_found, kept)
            << name;
    EXPECT_EQ(folder.readBytes("precious"), "keep me");

    ::close(live);  // that save has ended without renaming it
    ASSERT_TRUE(replaceFileContents(folder / "note.dat", "newer"));
    EXPECT_FALSE(folder.exists(".note.dat.LiVe00"));
    EXPECT_EQ(folder.readBytes("note.dat"), "newer");
}

// A start tidies the program folder without saving anything: the leftovers of every file
// the programs save through a temporary go, anything else stays.
TEST(DurableFile, AStartRemovesTheLeftoversOfEverySavedFileAndNothingElse)
{
    TempFolder folder;
    const std::pair<std::string, bool> cases[] = {
        {".note.dat.AbC123", false}, {".note2.dat.AbC123", false}, {".note3.dat.AbC123", false},
        {".pset.dat.AbC123", false}, {".remin.ini.AbC123", false}, {".config.dat.AbC123", true},
        {".note4.dat.AbC123", true}, {"note.dat", true},
    };
    for (const auto &[name, kept] : cases)
        folder.writeBytes(name, "copy of a note");

    removeLeftBehindTemporariesIn(folder.path());
    for (const auto &[name, kept] : cases)
        EXPECT_EQ(folder.exists(name), kept) << name;
}

// Another user's leftover cannot be opened to see whether a save holds it; it goes only
// once it is older than any save lasts.
TEST(DurableFile, AnotherUsersTemporaryGoesOnlyWhenItIsOld)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's file";
    TempFolder folder;
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    folder.writeBytes(".note.dat.Old123", "copy");
    folder.writeBytes(".note.dat.New123", "copy");
    ::chmod((folder / ".note.dat.Old123").c_str(), 0600);
    ::chmod((folder / ".note.dat.New123").c_str(), 0600);
    const struct timespec twoHoursAgo[2] = {{::time(nullptr) - 7200, 0}, {::time(nullptr) - 7200, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (folder / ".note.dat.Old123").c_str(), twoHoursAgo, 0), 0);
    const std::string outcome = test::runUnprivileged([&] {
        return replaceFileContents(folder / "note.dat", "new") ? std::string("saved") : std::string("failed");
    });
    EXPECT_EQ(outcome, "saved");
    EXPECT_FALSE(folder.exists(".note.dat.Old123"));
    EXPECT_TRUE(folder.exists(".note.dat.New123"));
}

#endif

#ifdef _WIN32
// A save killed between making its temporary file and replacing the target leaves
// "<name>.<process id>.tmp"; the next save removes it when that process has ended, never
// while the process runs (it may be a live save) and never anything else.
TEST(DurableFile, ASaveRemovesTheTemporariesOfEndedSavesAndNothingElse)
{
    TempFolder folder;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION running{};
    wchar_t command[] = L"cmd.exe";  // held suspended: it runs until terminated below
    ASSERT_TRUE(CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, CREATE_SUSPENDED | CREATE_NO_WINDOW,
                               nullptr, nullptr, &startup, &running));
    const std::string live = "note.dat." + std::to_string(running.dwProcessId) + ".tmp";
    const std::pair<std::string, bool> cases[] = {
        {"note.dat.4000000000.tmp", false}, {live, true},          {"note.dat.12x.tmp", true},
        {"note.dat.tmp", true},             {"note2.dat.4000000000.tmp", true}, {"note.dat.4000000000.bak", true},
    };
    for (const auto &[name, kept] : cases)
        folder.writeBytes(name, "copy of a note");

    ASSERT_TRUE(replaceFileContents(folder / "note.dat", "new"));
    for (const auto &[name, kept] : cases)
        EXPECT_EQ(folder.exists(name), kept) << name;
    EXPECT_EQ(folder.readBytes("note.dat"), "new");

    TerminateProcess(running.hProcess, 0);
    WaitForSingleObject(running.hProcess, INFINITE);
    CloseHandle(running.hThread);
    CloseHandle(running.hProcess);
    removeLeftBehindTemporariesIn(folder.path());
    EXPECT_FALSE(folder.exists(live));
}

// A file marked read-only is not replaced behind the mark: the save fails for lack of
// permission and the old contents stay, with nothing left beside them.
TEST(DurableFile, AReadOnlyFileIsRefusedAndKept)
{
    TempFolder folder;
    folder.writeBytes("note.dat", "old");
    const std::wstring path = (folder / "note.dat").wstring();
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    const WriteResult refused = replaceFileContents(folder / "note.dat", "new");
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.problem, WriteProblem::AccessDenied);
    EXPECT_EQ(folder.readBytes("note.dat"), "old");
    EXPECT_EQ(entriesIn(folder.path()), 1u);
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}
#endif

TEST(WriteFailureText, SaysInChineseWhatFailedWhyAndThenTheSystemsWords)
{
    // A path made from UTF-8 text (a narrow string would be read in the ANSI code page on Windows).
    const WriteResult denied = WriteResult::failure(WriteStep::CreateTemporary, std::filesystem::path(u8"/程序/note.dat"),
                                                    WriteProblem::AccessDenied, "Permission denied");
    EXPECT_EQ(describeWriteFailure(denied), "无法在文件夹“/程序”中创建临时文件：没有写入权限。（Permission denied）");
    const WriteResult full = WriteResult::failure(WriteStep::Write, "/p/note.dat", WriteProblem::DiskFull, {});
    EXPECT_EQ(describeWriteFailure(full), "无法把内容完整写入文件“/p/note.dat”：磁盘空间不足。");
}

}  // namespace
}  // namespace kivora
