#include "framework/programinfo.h"
#include "platform/window/singleinstance.h"
#include "tests/support/tempfolder.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <fcntl.h>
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
    SingleInstance first(QStringLiteral("kv2"), fromFilesystemPath(folder.path()));
    ASSERT_FALSE(first.anotherInstanceRunning());
    std::vector<std::string> handled;
    QObject::connect(&first, &SingleInstance::activationRequested, [&] { handled.push_back("activate"); });
    QObject::connect(&first, &SingleInstance::noteHandedOver,
                     [&](int slot) { handled.push_back("note " + std::to_string(slot)); });

    const int fd = ::open((folder / "kv2.fifo").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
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

}  // namespace
}  // namespace kivora
