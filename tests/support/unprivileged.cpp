/*
 * Forks a child that gives up root, runs the callback there and pipes its string back, while the
 * parent collects it and checks the exit status. Only that string returns: variables the callback
 * changes stay changed in the child alone. The permission helpers adjust selected mode bits and
 * keep the rest.
 */
#include "tests/support/unprivileged.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kivora::test {
namespace {

constexpr uid_t kNobody = 65534;

bool dropPrivileges()
{
    if (::geteuid() != 0)
        return true;
    // Groups go first, since after setuid the process may no longer change them.
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

void writeAll(int fd, const std::string &text)
{
    size_t done = 0;
    while (done < text.size()) {
        // A write may take only part of the text, so the next starts after `done`.
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written <= 0)
            return;
        done += static_cast<size_t>(written);
    }
}

}  // namespace

std::string runUnprivileged(const std::function<std::string()> &body)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return "child not started: no pipe";
    const pid_t child = ::fork();
    if (child < 0)
        return "child not started: no fork";
    if (child == 0) {
        ::close(pipeEnds[0]);
        if (!dropPrivileges())
            ::_exit(3);
        writeAll(pipeEnds[1], body());
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string output;
    char buffer[4096];
    ssize_t got = 0;
    // Reading to the end comes before waitpid: a child filling the pipe would otherwise block
    // forever.
    while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, static_cast<size_t>(got));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The text carries the raw wait status, so on Linux exit code 3 reads as 768.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "child failed with status " + std::to_string(status);
    return output;
}

void makeReadOnly(const std::filesystem::path &path)
{
    using std::filesystem::perms;
    // Mode 0644 becomes 0444.
    std::filesystem::permissions(path, perms::owner_write | perms::group_write | perms::others_write,
                                 std::filesystem::perm_options::remove);
}

void makeWritableByAll(const std::filesystem::path &path)
{
    using std::filesystem::perms;
    // The programs make their files readable by their user alone; the child is another.
    std::filesystem::permissions(path, perms::owner_read | perms::owner_write | perms::group_read | perms::group_write
                                           | perms::others_read | perms::others_write,
                                 std::filesystem::perm_options::add);
}

}  // namespace kivora::test
