#include "core/files/instancename.h"
#include "platform/window/singleinstance.h"
#include "tests/support/tempfolder.h"
#include "tests/support/unprivileged.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

namespace kivora {
namespace {

using test::TempFolder;

// What later starts write into the running instance's pipe, each write in one piece, and
// the messages the running instance must take from them.
struct ChannelCase {
    const char *name;
    std::vector<std::string> writes;
    std::vector<std::string> handled;
};

void PrintTo(const ChannelCase &row, std::ostream *out)
{
    *out << row.name;
}

class ChannelWrites : public ::testing::TestWithParam<ChannelCase> {};

// Where the channel of kv2 for the test folder's notes lies, in the test's place "run".
std::filesystem::path channelOf(const TempFolder &folder)
{
    return folder / ("run/" + instanceName("kv2", folder.path()) + ".fifo");
}

// Bytes still in the pipe, not yet read by the running instance.
int unread(int fd)
{
    int count = 0;
    return ::ioctl(fd, FIONREAD, &count) == 0 ? count : -1;
}

TEST_P(ChannelWrites, EveryMessageIsHandledWhateverTheReadsBring)
{
    const ChannelCase &row = GetParam();
    TempFolder folder;
    SingleInstance first(QStringLiteral("kv2"), folder.path(), folder / "run");
    ASSERT_FALSE(first.anotherInstanceRunning());
    std::vector<std::string> handled;
    QObject::connect(&first, &SingleInstance::activationRequested, [&] { handled.push_back("activate"); });
    QObject::connect(&first, &SingleInstance::noteHandedOver,
                     [&](int slot) { handled.push_back("note " + std::to_string(slot)); });

    const int fd = ::open(channelOf(folder).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    for (const std::string &bytes : row.writes) {
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        // The running instance reads each write before the next comes: a read of its own.
        EXPECT_TRUE(QTest::qWaitFor([&] { return unread(fd) == 0; }, 10000));
    }
    ::close(fd);
    QCoreApplication::processEvents();
    EXPECT_EQ(handled, row.handled);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, ChannelWrites,
    ::testing::Values(ChannelCase{"TwoInOneWrite", {"activate\nnote 3\n"}, {"activate", "note 3"}},
                      ChannelCase{"OneSplitAcrossTwoWrites", {"note ", "2\n"}, {"note 2"}},
                      ChannelCase{"AWholeOneThenTheStartOfTheNext", {"activate\nno", "te 1\n"},
                                  {"activate", "note 1"}},
                      ChannelCase{"NoiseBetweenMessages", {"activate\nhello\n", "\nnote 2\n"},
                                  {"activate", "note 2"}}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- Places nobody else may reach ---------------------------------------------------

namespace fs = std::filesystem;

void makePrivate(const fs::path &folder)
{
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all);
}

// Places for the lock and the channel that are not the user's alone: each start there
// runs alone, finding no other and reaching none.
struct PlaceCase {
    const char *name;
    std::function<fs::path(const TempFolder &)> make;
};

void PrintTo(const PlaceCase &c, std::ostream *os) { *os << c.name; }

class UnsafePlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(UnsafePlace, EachStartRunsAlone)
{
    TempFolder folder;
    const fs::path place = GetParam().make(folder);
    SingleInstance first(QStringLiteral("kv2"), folder.path(), place);
    ASSERT_FALSE(first.anotherInstanceRunning());
    SingleInstance second(QStringLiteral("kv2"), folder.path(), place);
    EXPECT_FALSE(second.anotherInstanceRunning());
    EXPECT_FALSE(second.activateRunningInstance());
}

INSTANTIATE_TEST_SUITE_P(
    Places, UnsafePlace,
    ::testing::Values(PlaceCase{"OthersMayEnter",
                                [](const TempFolder &folder) {
                                    fs::create_directory(folder / "open");
                                    fs::permissions(folder / "open", fs::perms::all);
                                    return folder / "open";
                                }},
                      PlaceCase{"ALinkToAPrivateFolder",
                                [](const TempFolder &folder) {
                                    makePrivate(folder / "private");
                                    fs::create_directory_symlink(folder / "private", folder / "link");
                                    return folder / "link";
                                }},
                      PlaceCase{"APlainFile",
                                [](const TempFolder &folder) {
                                    folder.writeBytes("file", "");
                                    return folder / "file";
                                }}),
    [](const auto &info) { return std::string(info.param.name); });

// What stands in a private place where the running instance's channel should be: never
// followed, never written.
enum class Plant { LinkToAPipe, PlainFile };

struct PlantedCase {
    const char *name;
    Plant plant;
};

void PrintTo(const PlantedCase &c, std::ostream *os) { *os << c.name; }

class PlantedChannel : public ::testing::TestWithParam<PlantedCase> {};

TEST_P(PlantedChannel, IsNeverWrittenThrough)
{
    TempFolder folder;
    const fs::path place = folder / "run";
    SingleInstance first(QStringLiteral("kv2"), folder.path(), place);
    ASSERT_FALSE(first.anotherInstanceRunning());
    const fs::path channel = channelOf(folder);
    fs::remove(channel);
    const fs::path pipe = folder / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    if (GetParam().plant == Plant::LinkToAPipe)
        fs::create_symlink(pipe, channel);
    else
        folder.writeBytes("run/" + channel.filename().string(), "mine\n");

    SingleInstance second(QStringLiteral("kv2"), folder.path(), place);
    ASSERT_TRUE(second.anotherInstanceRunning());
    EXPECT_FALSE(second.activateRunningInstance());
    EXPECT_FALSE(second.handOverNote(2));
    EXPECT_EQ(unread(reader), 0);
    if (GetParam().plant == Plant::PlainFile) {
        EXPECT_EQ(folder.readBytes("run/" + channel.filename().string()), "mine\n");
    }
    ::close(reader);
}

INSTANTIATE_TEST_SUITE_P(Plants, PlantedChannel,
                         ::testing::Values(PlantedCase{"ALinkToAPipe", Plant::LinkToAPipe},
                                           PlantedCase{"APlainFile", Plant::PlainFile}),
                         [](const auto &info) { return std::string(info.param.name); });

// A lock that is a link is never followed: nothing is made where it leads, and the start
// runs alone.
TEST(PlantedLock, AsALinkIsNeverFollowed)
{
    TempFolder folder;
    const fs::path place = folder / "run";
    makePrivate(place);
    const fs::path lock = place / (instanceName("kv2", folder.path()) + ".lock");
    fs::create_symlink(folder / "victim", lock);
    SingleInstance start(QStringLiteral("kv2"), folder.path(), place);
    EXPECT_FALSE(start.anotherInstanceRunning());
    EXPECT_FALSE(fs::exists(folder / "victim"));
    EXPECT_TRUE(fs::is_symlink(lock));
}

// A lock file another user made and holds, in a place the test user owns: it never keeps
// the user's program from starting.
TEST(AnotherUsersLock, NeverBlocksAStart)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs a second user: run as root";
    TempFolder folder;
    const fs::path place = folder / "run";
    makePrivate(place);
    const fs::path lock = place / (instanceName("kv2", folder.path()) + ".lock");
    folder.writeBytes("run/" + lock.filename().string(), "");
    fs::permissions(lock, fs::perms::all);
    const int held = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    ASSERT_EQ(::chown(place.c_str(), 65534, 65534), 0);  // the place is the test user's (nobody)

    const std::string outcome = test::runUnprivileged([&] {
        SingleInstance start(QStringLiteral("kv2"), folder.path(), place);
        return std::string(start.anotherInstanceRunning() ? "blocked" : "started");
    });
    ::close(held);
    EXPECT_EQ(outcome, "started");
}

}  // namespace
}  // namespace kivora
