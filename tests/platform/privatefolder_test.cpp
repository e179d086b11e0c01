/*
 * Drives PrivateFolder::forUser over folders laid out inside a temporary folder, so the real
 * runtime and shared folders stay out of the table-driven cases. Each case arranges "run" and
 * "tmp" first, then the call's result is compared with a path relative to the test folder, and a
 * place that was found must have mode 0700. The last test calls forThisUser instead, which takes
 * no folders, and changes the process environment around it.
 */
#include "platform/window/privatefolder.h"
#include "tests/support/tempfolder.h"

#include <QByteArray>
#include <QtGlobal>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace kivora {
namespace {

using test::TempFolder;
namespace fs = std::filesystem;

// Both expected names are built from this: for user id 1000 they are "run/1000/kivora" and
// "tmp/kivora-1000".
const std::string kUser = std::to_string(::geteuid());

// The mode is set in a second step because the umask cuts down what create_directories grants;
// only the last folder of the path gets it.
void makeFolder(const fs::path &folder, fs::perms mode)
{
    fs::create_directories(folder);
    fs::permissions(folder, mode);
}

// lstat reports on a link itself, not its target. A failure gives 0, which can't pass for 0700,
// and the mask keeps the sticky and set-id bits, so 01700 would not pass either.
mode_t modeOf(const fs::path &path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// What the per-user runtime folders ("run", as /run/user) and the shared folder ("tmp",
// as /tmp) hold before the start, and where the lock's folder is then, relative to the
// test folder ("" for none: the program runs alone).
struct PlaceCase {
    const char *name;
    std::function<void(const TempFolder &)> prepare;
    std::string expected;
    bool needsRoot = false;
};

void PrintTo(const PlaceCase &c, std::ostream *os) { *os << c.name; }

class UserPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(UserPlace, IsTheUsersAloneOrNone)
{
    if (GetParam().needsRoot && ::geteuid() != 0)
        GTEST_SKIP() << "needs a second user: run as root";
    TempFolder folder;
    fs::create_directories(folder / "run");
    makeFolder(folder / "tmp", fs::perms::all | fs::perms::sticky_bit);
    GetParam().prepare(folder);
    const fs::path place = PrivateFolder::forUser(folder / "run", folder / "tmp");
    // No place is compared as an empty path, since joining "" to the test folder would not give an
    // empty one.
    EXPECT_EQ(place, GetParam().expected.empty() ? fs::path() : folder / GetParam().expected);
    if (!place.empty()) {
        EXPECT_EQ(modeOf(place), 0700u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Places, UserPlace,
    ::testing::Values(
        PlaceCase{"TheLogOnsFolder", [](const TempFolder &f) { makeFolder(f / "run" / kUser, fs::perms::owner_all); },
                  "run/" + kUser + "/kivora"},
        PlaceCase{"NoLogOnFolder", [](const TempFolder &) {}, "tmp/kivora-" + kUser},
        PlaceCase{"ALogOnFolderOthersMayEnter",
                  [](const TempFolder &f) { makeFolder(f / "run" / kUser, fs::perms::all); }, "tmp/kivora-" + kUser},
        PlaceCase{"OwnFolderInTmpAlreadyThere",
                  [](const TempFolder &f) { makeFolder(f / "tmp" / ("kivora-" + kUser), fs::perms::owner_all); },
                  "tmp/kivora-" + kUser},
        PlaceCase{"OwnFolderInTmpOthersMayWrite",
                  [](const TempFolder &f) { makeFolder(f / "tmp" / ("kivora-" + kUser), fs::perms::all); }, ""},
        PlaceCase{"ALinkInTmpToAPrivateFolder",
                  [](const TempFolder &f) {
                      // The target is private and the user's own, so the link alone is the reason
                      // to expect no place.
                      makeFolder(f / "mine", fs::perms::owner_all);
                      fs::create_directory_symlink(f / "mine", f / "tmp" / ("kivora-" + kUser));
                  },
                  ""},
        PlaceCase{"AnotherUsersFolderInTmp",
                  [](const TempFolder &f) {
                      const fs::path squat = f / "tmp" / ("kivora-" + kUser);
                      makeFolder(squat, fs::perms::owner_all);
                      // Mode 0700 stays, so only the owner differs. A failed ASSERT leaves just
                      // this lambda, and the test body goes on.
                      ASSERT_EQ(::chown(squat.c_str(), 65534, 65534), 0);
                  },
                  "", true}),
    [](const auto &info) { return std::string(info.param.name); });

// A start from a terminal without XDG_RUNTIME_DIR and one from the desktop with it find
// the same folder.
TEST(UserPlace, DoesNotDependOnTheRuntimeVariable)
{
    TempFolder folder;
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QByteArray(folder.path().c_str()));
    const fs::path withVariable = PrivateFolder::forThisUser();
    qunsetenv("XDG_RUNTIME_DIR");
    const fs::path withoutVariable = PrivateFolder::forThisUser();
    // A null value means the variable was unset, as opposed to set but empty. The checks come
    // after the restore.
    if (saved.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", saved);
    EXPECT_FALSE(withVariable.empty());
    EXPECT_EQ(withVariable, withoutVariable);
    // Fails if the folder was made directly under the one the variable named.
    EXPECT_NE(withVariable.parent_path(), folder.path());
}

}  // namespace
}  // namespace kivora
