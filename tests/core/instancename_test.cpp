/*
 * Checks that an instance name stands for the folder itself and not for the way its path is
 * spelled. Each parameterized case builds a small folder tree with a symbolic link in it and
 * compares the name made from one spelling with the name made from the plain path. Two further
 * tests check that the program's prefix keeps names apart and that the result has a fixed, plain
 * form.
 */
#include "core/files/instancename.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

#include <regex>

namespace kivora {
namespace {

using test::TempFolder;
namespace fs = std::filesystem;

// Spellings of one folder, relative to a test folder holding "notes" and "other".
struct SpellingCase {
    const char *name;
    const char *spelling;
    bool sameAsNotes;
};

void PrintTo(const SpellingCase &c, std::ostream *os) { *os << c.name; }

class InstanceNameOfFolder : public ::testing::TestWithParam<SpellingCase> {};

TEST_P(InstanceNameOfFolder, OneFolderOneName)
{
    TempFolder folder;
    fs::create_directories(folder / "notes");
    fs::create_directories(folder / "other");
    fs::create_directories(folder / "deep");
    fs::create_directory_symlink(folder / "notes", folder / "link to notes");
    const fs::path spelled = folder.path() / GetParam().spelling;
    // The outcome of the comparison is checked against the flag, so one line serves both kinds of
    // case: "other" passes only if the two names differ.
    EXPECT_EQ(instanceName("kv2", spelled) == instanceName("kv2", folder / "notes"), GetParam().sameAsNotes)
        << spelled;
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, InstanceNameOfFolder,
    ::testing::Values(SpellingCase{"Itself", "notes", true},
                      SpellingCase{"TrailingSlash", "notes/", true},
                      SpellingCase{"DotInside", "./notes/.", true},
                      SpellingCase{"UpAndBack", "deep/../notes", true},
                      SpellingCase{"ThroughALink", "link to notes", true},
                      SpellingCase{"AnotherFolder", "other", false},
                      SpellingCase{"ANotYetMadeFolder", "notes/kivora", false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(InstanceName, ProgramsOfOneFolderHaveNamesOfTheirOwn)
{
    TempFolder folder;
    EXPECT_NE(instanceName("kv2", folder.path()), instanceName("quillary2", folder.path()));
}

TEST(InstanceName, IsAPlainFileNameWhateverThePathHolds)
{
    TempFolder folder;
    fs::create_directories(folder / "便条 $(x);\n%");
    // The match covers the whole name, so a space, a line break or a non-ASCII character carried
    // over from the path would fail it.
    const std::string name = instanceName("kv2", folder / "便条 $(x);\n%");
    EXPECT_TRUE(std::regex_match(name, std::regex("kv2-[0-9a-f]{16}"))) << name;
}

}  // namespace
}  // namespace kivora
