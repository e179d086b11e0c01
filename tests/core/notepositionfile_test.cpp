/*
 * Checks the two-number text kept in pset.dat, top first and left second, through NotePositionFile
 * working in a temporary folder. Writes are compared byte by byte, reads start from hand-made
 * bytes, and round trips join the two. The refusal tests store 600 and 1500 first, so a file left
 * alone can be told from one rewritten.
 */
#include "core/formats/notepositionfile.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

#include <limits>

namespace kivora {
namespace {

using test::TempFolder;

TEST(NotePositionFile, WritesBothValuesInNumberForm)
{
    TempFolder folder;
    NotePositionFile file(folder.path());
    // Number form keeps a column for the sign and adds a trailing blank, so the two blanks between
    // 600 and 1500 are the end of one and the sign column of the other.
    ASSERT_TRUE(file.write({600, 1500}));
    EXPECT_EQ(folder.readBytes("pset.dat"), " 600  1500 \r\n");
    // A minus takes the sign column, so this line starts without a blank.
    ASSERT_TRUE(file.write({-15, 7875.5f}));
    EXPECT_EQ(folder.readBytes("pset.dat"), "-15  7875.5 \r\n");
    // The typed text goes in as it stands, without sign column or trailing blank; the one blank
    // before 1500 is that number's sign column.
    ASSERT_TRUE(file.writeTypedTop("600", 1500));
    EXPECT_EQ(folder.readBytes("pset.dat"), "600 1500 \r\n");
}

struct ReadCase {
    // Ends up in the generated test name, so it must be unique in its suite and hold only letters
    // and digits.
    const char *name;
    std::string bytes;
    NotePosition expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReadCase; without it a failure would print the struct's raw bytes.
void PrintTo(const ReadCase &c, std::ostream *os) { *os << c.name; }

class PositionReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(PositionReading, TakesTopThenLeft)
{
    TempFolder folder;
    folder.writeBytes("pset.dat", GetParam().bytes);
    EXPECT_EQ(NotePositionFile(folder.path()).read(), GetParam().expected);
}

// Blanks, tabs and commas all part the numbers, and off-screen values are not clamped. With fewer
// than two numbers both values fall back: " 1500 " does not keep 1500 as the top.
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
    for (const float left : {1500.0f, -1500.0f, 0.0f, -0.5f}) {
        ASSERT_TRUE(file.writeTypedTop("2", left));
        EXPECT_EQ(file.read(), (NotePosition{2, left})) << folder.readBytes("pset.dat");
    }
}

// Neither value may cost the other its place: a value the reader could not take back is
// refused and the file keeps both old values.
struct RefusedCase {
    const char *name;
    std::string top;
    float left;
};

void PrintTo(const RefusedCase &c, std::ostream *os) { *os << c.name; }

class RefusedPosition : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedPosition, LeavesTheFileAsItWas)
{
    TempFolder folder;
    NotePositionFile file(folder.path());
    ASSERT_TRUE(file.write({600, 1500}));
    const WriteResult result = file.writeTypedTop(GetParam().top, GetParam().left);
    EXPECT_FALSE(result);
    // The problem is checked as well as the failure, because a write that failed for some other
    // reason would also leave the old bytes.
    EXPECT_EQ(result.problem, WriteProblem::UnstorableNumber);
    EXPECT_EQ(folder.readBytes("pset.dat"), " 600  1500 \r\n");
}

const float kInfinity = std::numeric_limits<float>::infinity();

// The long top value lies halfway between the largest float and 2^128, so rounding to the nearest
// float overflows. The tiny one is 1e-46, under half the smallest float above zero (about
// 1.4e-45), and would round to 0. "5 5" would put a second number where left belongs.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedPosition,
    ::testing::Values(RefusedCase{"thirtyNineNines", std::string(39, '9'), 1500},
                      RefusedCase{"topBeyondTheLargestFloat", "340282356779733661637539395458142568448", 1500},
                      RefusedCase{"exponentBeyondRange", "1e40", 1500},
                      RefusedCase{"hugeNegative", "-" + std::string(39, '9'), 1500},
                      RefusedCase{"tooTinyToHold", "0." + std::string(45, '0') + "1", 1500},
                      RefusedCase{"nanText", "nan", 1500},
                      RefusedCase{"infText", "inf", 1500},
                      RefusedCase{"empty", "", 1500},
                      RefusedCase{"twoWords", "5 5", 1500},
                      RefusedCase{"leftInfinite", "585", kInfinity},
                      RefusedCase{"leftNegativeInfinite", "585", -kInfinity},
                      RefusedCase{"leftNan", "585", std::numeric_limits<float>::quiet_NaN()}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(NotePositionFile, ANumberFormValueOutOfRangeIsRefusedWhole)
{
    TempFolder folder;
    NotePositionFile file(folder.path());
    ASSERT_TRUE(file.write({600, 1500}));
    EXPECT_FALSE(file.write({kInfinity, 1500}));
    // Here the top is storable and only left is not, yet the 600 must not be written alone.
    EXPECT_FALSE(file.write({600, std::numeric_limits<float>::quiet_NaN()}));
    EXPECT_EQ(folder.readBytes("pset.dat"), " 600  1500 \r\n");
}

// The edges of what the file holds come back as they went in.
TEST(NotePositionFile, TheLargestValuesRoundTrip)
{
    TempFolder folder;
    NotePositionFile file(folder.path());
    const float largest = std::numeric_limits<float>::max();
    // These digits are the exact decimal value of the largest float, so the top sits on the limit
    // without passing it.
    ASSERT_TRUE(file.writeTypedTop("340282346638528859811704183484516925440", -largest));
    EXPECT_EQ(file.read(), (NotePosition{largest, -largest})) << folder.readBytes("pset.dat");
    ASSERT_TRUE(file.writeTypedTop("1e3", largest));
    EXPECT_EQ(file.read(), (NotePosition{1000, largest})) << folder.readBytes("pset.dat");
}

TEST(NotePositionFile, MissingFileGivesTheResetPosition)
{
    TempFolder folder;
    // With the numbers spelled out, a changed default fails here, while cases that compare with
    // NotePosition::reset() would follow the change.
    EXPECT_EQ(NotePositionFile(folder.path()).read(), (NotePosition{585, 7875}));
    EXPECT_FALSE(folder.exists("pset.dat"));
}

}  // namespace
}  // namespace kivora
