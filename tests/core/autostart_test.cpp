/*
 * Checks that adding a program to the log-on start writes an entry naming it, that removing takes
 * the entry away, and that a refused step comes back as a failed WriteResult. Off Windows,
 * XdgAutostart works on real files in a temporary folder, and the tests read its entry back as
 * text. RunKeyAutostart is tested on each system through FakeRunKey, which stands in for the
 * registry and records the order of calls. On Windows one more test goes through
 * makeSystemAutostart to the registry itself.
 */
#include "core/autostart/runkeyautostart.h"
#include "core/autostart/xdgautostart.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#ifdef _WIN32
#include <windows.h>

#include <memory>
#include <optional>
#endif

namespace kivora {
namespace {

using test::TempFolder;

#ifndef _WIN32  // log-on entries of the XDG desktops; Windows has the Run key below
// Binary mode keeps line ends as they were written. A file that can't be opened gives an empty
// string, so the searches for an entry's lines then fail.
std::string readText(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(XdgAutostart, AddsAnEntryThatStartsTheProgramAndRemovesIt)
{
    TempFolder home;
    // The test makes neither folder, so add has to create both levels.
    XdgAutostart autostart(home / "config" / "autostart");
    ASSERT_TRUE(autostart.add("Quillary2", "/opt/my notes/kv2").ok);
    const std::string entry = readText(autostart.entryPath("Quillary2"));
    EXPECT_NE(entry.find("[Desktop Entry]\nType=Application\n"), std::string::npos);
    // The line breaks at both ends pin the whole line: an argument after the path would fail here.
    EXPECT_NE(entry.find("\nExec=\"/opt/my notes/kv2\"\n"), std::string::npos) << entry;
    ASSERT_TRUE(autostart.remove("Quillary2").ok);
    EXPECT_FALSE(std::filesystem::exists(autostart.entryPath("Quillary2")));
    EXPECT_TRUE(autostart.remove("Quillary2").ok);  // already gone
}

// What each awkward folder name makes of the Exec line; autostart_glib_check.py has GLib
// read and start such entries.
TEST(XdgAutostart, QuotesEveryCharacterTheExecLineWouldReadOtherwise)
{
    // Two escapings stack up: Exec quoting puts a backslash before a quote, dollar, backtick or
    // backslash, then the entry's string format doubles each backslash. One backslash in a path
    // thus becomes four. A path with a percent sign goes to sh as $0, each % doubled, so %f %%
    // becomes %%f %%%%. An empty result means that no Exec line can hold the path.
    const std::pair<const char *, const char *> cases[] = {
        {"/a b/kv2", R"("/a b/kv2")"},
        {"/a\"b/kv2", R"("/a\\"b/kv2")"},
        {"/$HOME/`x`/kv2", R"("/\\$HOME/\\`x\\`/kv2")"},
        {"/back\\slash/kv2", R"("/back\\\\slash/kv2")"},
        {"/~/it's/kv2", R"("/~/it's/kv2")"},
        {"/便条 程序/kv2", R"("/便条 程序/kv2")"},
        // GLib looks for the first word as a file before it turns %% into %.
        {"/100%/kv2", R"(/bin/sh -c "exec \\"\\$0\\"" "/100%%/kv2")"},
        {"/%f %%/$x/kv2", R"(/bin/sh -c "exec \\"\\$0\\"" "/%%f %%%%/\\$x/kv2")"},
        {"/line\nbreak/kv2", ""},
        {"/carriage\rreturn/kv2", ""},
    };
    for (const auto &[path, exec] : cases)
        EXPECT_EQ(desktopExecLine(path), exec) << path;
}

TEST(XdgAutostart, APathNoEntryCanHoldIsRefusedWithANoticeAndNoEntry)
{
    TempFolder home;
    XdgAutostart autostart(home / "autostart");
    const WriteResult result = autostart.add("Quillary2", "/line\nbreak/kv2");
    EXPECT_FALSE(result.ok);
    // The notice has to name the cause, a line break in the program's path, not just report a
    // failure.
    EXPECT_NE(describeWriteFailure(result).find("程序的路径中有换行符"), std::string::npos)
        << describeWriteFailure(result);
    EXPECT_FALSE(std::filesystem::exists(autostart.entryPath("Quillary2")));
}

TEST(XdgAutostart, AFolderThatCannotBeMadeIsAFailureNotASuccess)
{
    TempFolder home;
    // A plain file named config keeps the autostart folder from being made below it.
    home.writeBytes("config", "a file where the folder should be");
    XdgAutostart autostart(home / "config" / "autostart");
    const WriteResult result = autostart.add("Mainkv2", "/opt/quillary2");
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(describeWriteFailure(result).empty());
}

// A folder holding a file stands where the entry would be: no user, root included, can
// write the entry there or remove it.
TEST(XdgAutostart, AnEntryThatCannotBeWrittenOrRemovedIsAFailure)
{
    TempFolder home;
    XdgAutostart autostart(home / "autostart");
    std::filesystem::create_directories(autostart.entryPath("Quillary2"));
    // The file inside matters: std::filesystem::remove, for one, deletes an empty folder but fails
    // on a filled one.
    home.writeBytes("autostart/Quillary2.desktop/inside", "x");
    const WriteResult added = autostart.add("Quillary2", "/opt/kv2");
    EXPECT_FALSE(added.ok);
    EXPECT_FALSE(describeWriteFailure(added).empty());
    const WriteResult removed = autostart.remove("Quillary2");
    EXPECT_FALSE(removed.ok);
    EXPECT_FALSE(describeWriteFailure(removed).empty());
    // A failed removal must not clear the folder and what it holds.
    EXPECT_TRUE(std::filesystem::is_directory(autostart.entryPath("Quillary2")));
}
#endif  // log-on entries of the XDG desktops

// A Run key in memory that logs its calls and can refuse them.
class FakeRunKey final : public RunKeyRegistry {
public:
    long createKey() override { return log("create", createError); }
    // The value is stored even when setError refuses the call, so a test of a refusal must look at
    // the result, not at values.
    long setString(const std::wstring &name, const std::wstring &data) override
    {
        values[name] = data;
        return log("set", setError);
    }
    long deleteValue(const std::wstring &name) override
    {
        // erase counts what it removed: 1 gives 0 for success, 0 gives the error 2, which remove
        // must accept as already done.
        return log("delete", values.erase(name) ? 0 : 2);
    }
    void closeKey() override { calls.push_back("close"); }

    // Records the call before handing back its error, so refused calls show up in the order too.
    long log(const char *call, long error)
    {
        calls.push_back(call);
        return error;
    }
    std::vector<std::string> calls;
    std::map<std::wstring, std::wstring> values;
    // Zero lets a call through; a test may change either error between two calls.
    long createError = 0;
    long setError = 0;
};

TEST(RunKeyAutostart, WritesTheQuotedPathInTheKeysCallOrder)
{
    FakeRunKey key;
    RunKeyAutostart autostart(key);
    ASSERT_TRUE(autostart.add("Mainkv2", std::filesystem::path("C:/Program Files/Kivora/quillary2.exe")).ok);
    EXPECT_EQ(key.values.at(L"Mainkv2"), L"\"C:/Program Files/Kivora/quillary2.exe\"");
    // Compared before remove runs, because calls is never cleared and would grow.
    EXPECT_EQ(key.calls, (std::vector<std::string>{"create", "set", "close"}));
    EXPECT_TRUE(autostart.remove("Mainkv2").ok);
    EXPECT_TRUE(autostart.remove("Mainkv2").ok);  // an absent value is removed already
}

TEST(RunKeyAutostart, ADeniedKeyIsReportedAsAFailure)
{
    FakeRunKey key;
    key.createError = 5;
    RunKeyAutostart autostart(key);
    const WriteResult result = autostart.add("Quillary2", "C:/kv2.exe");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.problem, WriteProblem::AccessDenied);
    // With createKey let through again, the second add gets as far as setString and is refused
    // there; the opened key must still be closed.
    key.createError = 0;
    key.setError = 5;
    EXPECT_FALSE(autostart.add("Quillary2", "C:/kv2.exe").ok);
    EXPECT_EQ(key.calls.back(), "close");
}

#ifdef _WIN32
std::optional<std::wstring> runKeyValue(const std::wstring &name)
{
    wchar_t data[512];
    // Counted in bytes, not characters. A value too long for the buffer makes the call fail and
    // reads as absent.
    DWORD size = sizeof data;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", name.c_str(),
                     RRF_RT_REG_SZ, nullptr, data, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(data);
}

// The real Run key: the value Windows starts at log-on holds the quoted path, Chinese
// letters and all, and goes again.
TEST(SystemAutostart, WritesTheRunKeysValueAndRemovesIt)
{
    // The process number keeps test runs going on at the same time from sharing a value.
    const std::string name = "KivoraTest" + std::to_string(GetCurrentProcessId());
    // Widening char by char holds only because the name is plain ASCII.
    const std::wstring wideName(name.begin(), name.end());
    const std::unique_ptr<Autostart> autostart = makeSystemAutostart();
    ASSERT_TRUE(autostart->add(name, std::filesystem::path(L"C:\\便签 程序\\quillary2.exe")).ok);
    EXPECT_EQ(runKeyValue(wideName), L"\"C:\\便签 程序\\quillary2.exe\"");
    ASSERT_TRUE(autostart->remove(name).ok);
    EXPECT_FALSE(runKeyValue(wideName));
    EXPECT_TRUE(autostart->remove(name).ok);
}
#endif

}  // namespace
}  // namespace kivora
