/*
 * Checks the one-line file pset.dat, which holds a note's top and then its left. Positions are
 * written to a temporary folder and compared byte for byte, or prepared bytes are read back. Input
 * without two numbers gives the reset position.
 */
#include "notepositionfile.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

namespace kivora {
namespace {

using test::TempFolder;

TEST(NotePositionFile, WritesBothValuesInNumberForm)
{
    TempFolder folder;
    NotePositionFile file(folder.path());
    ASSERT_TRUE(file.write({600, 1500}));
    // In number form a value is a sign place (a space or a minus), the digits and a space, so two
    // values stand two spaces apart unless the second is negative.
    EXPECT_EQ(folder.readBytes("pset.dat"), " 600  1500 \r\n");
    ASSERT_TRUE(file.write({-15, 7875.5f}));
    EXPECT_EQ(folder.readBytes("pset.dat"), "-15  7875.5 \r\n");
    // A typed top is stored as it was typed, with no sign place and no space after it; the one
    // space here is the sign place of 1500.
    ASSERT_TRUE(file.writeTypedTop("600", 1500));
    EXPECT_EQ(folder.readBytes("pset.dat"), "600 1500 \r\n");
}

struct ReadCase {
    const char *name;
    std::string bytes;
    NotePosition expected;
};

void PrintTo(const ReadCase &c, std::ostream *os) { *os << c.name; }

class PositionReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(PositionReading, TakesTopThenLeft)
{
    TempFolder folder;
    folder.writeBytes("pset.dat", GetParam().bytes);
    EXPECT_EQ(NotePositionFile(folder.path()).read(), GetParam().expected);
}

// Values far off the screen are returned as they stand; reading does not clamp them.
INSTANTIATE_TEST_SUITE_P(
    Cases, PositionReading,
    ::testing::Values(
        ReadCase{"numberForm", " 1500  600 \r\n", {1500, 600}},
        ReadCase{"paddedColumns", " 1500         600 \r\n", {1500, 600}},
        ReadCase{"typedTop", "1500 600 \r\n", {1500, 600}},
        ReadCase{"negativeAndFraction", "-30.5 -7\r\n", {-30.5f, -7}},
        ReadCase{"tabsAndComma", "\t45,\t90\n", {45, 90}},
        ReadCase{"offScreenKept", " 99999  -99999 \r\n", {99999, -99999}},
        ReadCase{"empty", "", NotePosition::reset()},
        ReadCase{"oneNumber", " 1500 \r\n", NotePosition::reset()},
        ReadCase{"notNumbers", "top left\r\n", NotePosition::reset()}),
    [](const auto &info) { return std::string(info.param.name); });

// A typed top runs straight into a number-form left, whose sign then has to part them.
TEST(NotePositionFile, TypedTopReadsBackBeforeEitherSignOfLeft)
{
    TempFolder folder;
    NotePositionFile file(folder.path());
    // With a left of -1500 the line starts 2-1500, so the reader has to begin a new number at the
    // minus.
    for (const float left : {1500.0f, -1500.0f, 0.0f, -0.5f}) {
        ASSERT_TRUE(file.writeTypedTop("2", left));
        EXPECT_EQ(file.read(), (NotePosition{2, left})) << folder.readBytes("pset.dat");
    }
}

TEST(NotePositionFile, MissingFileGivesTheResetPosition)
{
    TempFolder folder;
    EXPECT_EQ(NotePositionFile(folder.path()).read(), (NotePosition{585, 7875}));
    // Reading must not create the file.
    EXPECT_FALSE(folder.exists("pset.dat"));
}

}  // namespace
}  // namespace kivora
