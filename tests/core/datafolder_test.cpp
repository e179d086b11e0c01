/*
 * Checks where DataFolder keeps the user's data: first the store path worked out from two folder
 * strings, then the choice between the program folder and that store on a real directory tree.
 * Each choice test builds its tree under a TempFolder, opens up the permissions, locks the folders
 * the case wants locked, and only then calls DataFolder::choose through runUnprivileged. The
 * answer comes back as text and is compared first. After that the test inspects the disk itself,
 * because a right answer could still leave wrong modes, lost user files or stray entries behind.
 */
#include "core/files/datafolder.h"
#include "tests/support/tempfolder.h"
#include "tests/support/unprivileged.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace kivora {
namespace {

using test::TempFolder;
namespace fs = std::filesystem;

// A null dataHome or home stands for an unset variable, as distinct from an empty one. An empty
// store means that no store path can be formed.
struct StoreCase {
    const char *name;
    const char *dataHome;
    const char *home;
    const char *store;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the struct's raw bytes.
void PrintTo(const StoreCase &c, std::ostream *os) { *os << c.name; }

class XdgStore : public ::testing::TestWithParam<StoreCase> {};

TEST_P(XdgStore, FollowsTheDesktopsBaseFolders)
{
    EXPECT_EQ(DataFolder::xdgStore(GetParam().dataHome, GetParam().home), fs::path(GetParam().store));
}

// Only an absolute dataHome counts: "data" falls back to home just as null and "" do. A relative
// home gives no store at all.
INSTANTIATE_TEST_SUITE_P(
    Environments, XdgStore,
    ::testing::Values(StoreCase{"DataHomeSet", "/data home", "/home/u", "/data home/kivora"},
                      StoreCase{"DataHomeUnset", nullptr, "/home/u", "/home/u/.local/share/kivora"},
                      StoreCase{"DataHomeEmpty", "", "/home/u", "/home/u/.local/share/kivora"},
                      StoreCase{"DataHomeRelative", "data", "/home/u", "/home/u/.local/share/kivora"},
                      StoreCase{"NothingSet", nullptr, nullptr, ""},
                      StoreCase{"HomeRelative", nullptr, "home", ""}),
    [](const auto &info) { return std::string(info.param.name); });

enum class Access { Writable, ReadOnly };
// CannotBeMade locks the home folder, IsAFile puts a regular file at the store's path, and None
// passes an empty path to choose.
enum class Store { Missing, HoldsSchedule, CannotBeMade, IsAFile, None };

struct ChoiceCase {
    const char *name;
    Access programFolder;
    std::vector<const char *> files;  // in the program folder
    Store store;
    const char *chosen;               // "programs" or "store"
};

void PrintTo(const ChoiceCase &c, std::ostream *os) { *os << c.name; }

class Choice : public ::testing::TestWithParam<ChoiceCase> {};

// Gives the permission bits as octal digits without a leading zero, such as "700", or "none" when
// stat fails, so a missing path shows up as a plain mismatch.
std::string modeOf(const fs::path &path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return "none";
    std::ostringstream text;
    text << std::oct << (status.st_mode & 0777);
    return text.str();
}

// Decided by an unprivileged user, for whom a read-only folder is one.
TEST_P(Choice, TakesTheProgramFolderWhereItIsTheUsersElseTheUsersStore)
{
    const ChoiceCase &c = GetParam();
    TempFolder root;
    const fs::path programs = root / "programs", home = root / "home";
    fs::create_directories(programs);
    fs::create_directories(home);
    // Each file's content names the file, so a copy found later in the store can be traced to its
    // source.
    for (const char *name : c.files)
        std::ofstream(programs / name, std::ios::binary) << "default " << name;
    const fs::path store = home / ".local" / "share" / "kivora";
    if (c.store == Store::IsAFile) {
        // Only the parents are created, leaving the store's own name free for the file.
        fs::create_directories(store.parent_path());
        std::ofstream(store, std::ios::binary) << "a file of the user's";
    }
    if (c.store == Store::HoldsSchedule) {
        fs::create_directories(store);
        std::ofstream(store / "remin.ini", std::ios::binary) << "the user's own";
    }
    // Must come before the makeReadOnly calls, which it would otherwise undo. It also gives a
    // store made above the mode 777 that is expected further down.
    for (const fs::path &path : fs::recursive_directory_iterator(root.path()))
        fs::permissions(path, fs::perms::all, fs::perm_options::add);
    if (c.programFolder == Access::ReadOnly)
        test::makeReadOnly(programs);
    if (c.store == Store::CannotBeMade)
        test::makeReadOnly(home);

    // A path that is neither folder is returned in full, so the failed comparison shows it.
    const std::string outcome = test::runUnprivileged([&] {
        const fs::path chosen = DataFolder::choose(programs, c.store == Store::None ? fs::path() : store);
        return chosen == programs ? std::string("programs") : chosen == store ? std::string("store") : chosen.string();
    });
    ASSERT_EQ(outcome, c.chosen);
    if (c.store == Store::IsAFile) {
        std::ifstream kept(store, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "a file of the user's");
        EXPECT_TRUE(fs::is_regular_file(store));
        return;
    }
    if (outcome != "store") {
        EXPECT_FALSE(fs::exists(home / ".local")) << "a store made though unused";
        return;
    }
    // Every folder made on the way is the user's alone.
    EXPECT_EQ(modeOf(store), c.store == Store::HoldsSchedule ? "777" : "700");
    // In the other store case the test made these parents itself, so their modes say nothing about
    // choose.
    if (c.store == Store::Missing) {
        EXPECT_EQ(modeOf(home / ".local"), "700");
        EXPECT_EQ(modeOf(home / ".local" / "share"), "700");
    }
    // Seeded with the program folder's defaults, never over the user's own.
    std::ifstream schedule(store / "remin.ini", std::ios::binary);
    // A file that cannot be opened yields an empty string, which is what a missing schedule is
    // expected to give. The extra parentheses keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(schedule)), std::istreambuf_iterator<char>());
    // The string_view makes find compare characters rather than pointers.
    const bool shipsSchedule = std::find(c.files.begin(), c.files.end(), std::string_view("remin.ini")) != c.files.end();
    EXPECT_EQ(bytes, c.store == Store::HoldsSchedule ? "the user's own" : shipsSchedule ? "default remin.ini" : "");
    if (c.store != Store::HoldsSchedule && shipsSchedule) {
        EXPECT_EQ(modeOf(store / "remin.ini"), "600") << "the copy is the user's alone";
    }
    // SystemInstall also ships readme.txt, yet the count must be 1: remin.ini alone is copied.
    EXPECT_EQ(std::distance(fs::directory_iterator(store), fs::directory_iterator()),
              c.store == Store::HoldsSchedule || shipsSchedule ? 1 : 0)
        << "only the defaults are copied in, and no temporary stays";
}

// With a read-only program folder, a note2.dat, config.dat or pset.dat there keeps the choice on
// that folder, while remin.ini and readme.txt do not.
INSTANTIATE_TEST_SUITE_P(
    Folders, Choice,
    ::testing::Values(
        ChoiceCase{"BuildFolder", Access::Writable, {}, Store::Missing, "programs"},
        ChoiceCase{"UsersOwnInstall", Access::Writable, {"remin.ini", "note.dat"}, Store::Missing, "programs"},
        ChoiceCase{"SystemInstall", Access::ReadOnly, {"remin.ini", "readme.txt"}, Store::Missing, "store"},
        ChoiceCase{"SystemInstallWithoutSchedule", Access::ReadOnly, {}, Store::Missing, "store"},
        ChoiceCase{"SystemInstallUsedBefore", Access::ReadOnly, {"remin.ini"}, Store::HoldsSchedule, "store"},
        ChoiceCase{"ReadOnlyFolderWithNotes", Access::ReadOnly, {"remin.ini", "note2.dat"}, Store::Missing, "programs"},
        ChoiceCase{"ReadOnlyFolderWithSettings", Access::ReadOnly, {"config.dat"}, Store::Missing, "programs"},
        ChoiceCase{"ReadOnlyFolderWithNotePlace", Access::ReadOnly, {"pset.dat"}, Store::Missing, "programs"},
        ChoiceCase{"StoreCannotBeMade", Access::ReadOnly, {"remin.ini"}, Store::CannotBeMade, "programs"},
        ChoiceCase{"StoreIsAFile", Access::ReadOnly, {"remin.ini"}, Store::IsAFile, "programs"},
        ChoiceCase{"NoStore", Access::ReadOnly, {"remin.ini"}, Store::None, "programs"}),
    [](const auto &info) { return std::string(info.param.name); });

// A default file larger than any of the user's files is damaged: the store goes without.
TEST(DataFolderDefaults, ADamagedDefaultIsNotCopied)
{
    TempFolder root;
    const fs::path programs = root / "programs", store = root / "home" / "kivora";
    fs::create_directories(programs);
    std::ofstream(programs / "remin.ini", std::ios::binary) << "\"00000|9:00:00\"\r\n";
    // Grows the file to 1 GiB with zero bytes after the text, so its beginning still reads like an
    // ordinary schedule.
    fs::resize_file(programs / "remin.ini", size_t(1) << 30);
    fs::permissions(root.path(), fs::perms::all, fs::perm_options::add);
    fs::create_directories(store.parent_path());
    // The earlier call changed the root folder alone, so the store's parent needs its own
    // permissions for choose to create the store in it.
    fs::permissions(store.parent_path(), fs::perms::all, fs::perm_options::add);
    test::makeReadOnly(programs);
    const std::string outcome = test::runUnprivileged([&] {
        const fs::path chosen = DataFolder::choose(programs, store);
        return chosen == store ? std::string("store") : chosen.string();
    });
    ASSERT_EQ(outcome, "store");
    EXPECT_FALSE(fs::exists(store / "remin.ini"));
    // An empty store also rules out a partial copy left under another name.
    EXPECT_EQ(std::distance(fs::directory_iterator(store), fs::directory_iterator()), 0);
}

}  // namespace
}  // namespace kivora
