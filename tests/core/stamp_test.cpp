/*
 * These tests check small conversions between values and text or whole numbers: the saved-at
 * stamp, Chinese weekday names, font sizes, wall-clock seconds and decimal text. Most run a table
 * of inputs against exact results, with the edges of the accepted range included.
 */
#include "core/formats/fontsize.h"
#include "core/formats/savedatstamp.h"
#include "core/text/decimaltext.h"
#include "core/time/weekdaytext.h"

#include <gtest/gtest.h>

#include <limits>

namespace kivora {
namespace {

TEST(SavedAtStamp, IsMonthDayYearWeekdayAndTimeWithoutLeadingZero)
{
    // The fields go in as year, month, day, hour, minute, second. Only the hour loses its leading
    // zero: 9, 5, 7 becomes 9:05:07.
    EXPECT_EQ(savedAtStamp({2010, 3, 7, 9, 5, 7}), "03-07-2010 星期日 9:05:07");
    EXPECT_EQ(savedAtStamp({2026, 12, 15, 23, 59, 0}), "12-15-2026 星期二 23:59:00");
    EXPECT_EQ(savedAtStamp({2024, 2, 29, 0, 0, 9}), "02-29-2024 星期四 0:00:09");
}

TEST(WeekdayText, NamesSundayFirstAndNothingOutsideTheWeek)
{
    // Days are numbered from 1 for Sunday to 7 for Saturday; the empty entries at 0 and 8 check
    // both sides of that range.
    const char *expected[] = {"", "星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六", ""};
    for (int number = 0; number <= 8; ++number)
        EXPECT_EQ(weekdayText(number), expected[number]) << number;
}

// Sizes no font can take give 0, the size of a note that has none.
TEST(FontSize, WholePointsRoundHalfToEven)
{
    // A tie goes to the even neighbour, so 10.5 gives 10 but 11.5 gives 12. 1638.3 still rounds to
    // 1638, while 1639 is already refused.
    const std::pair<double, int> cases[] = {{10.5, 10}, {11.5, 12}, {12.0, 12}, {9.75, 10}, {0.0, 0},
                                            {1638.0, 1638}, {1638.3, 1638}, {1639.0, 0}, {1e9, 0}, {3.4e38, 0},
                                            {-12.0, 0}, {std::numeric_limits<double>::infinity(), 0},
                                            {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto &[points, whole] : cases)
        EXPECT_EQ(wholeFontPoints(points), whole) << points;
}

TEST(LocalDateTime, WallSecondsCountFromTheStartOf1970BothWays)
{
    // No time zone enters the count. The second case is 20802 days * 86400 + 32707 seconds =
    // 1797325507.
    const std::pair<LocalDateTime, long long> cases[] = {
        {{1970, 1, 1, 0, 0, 0}, 0}, {{2026, 12, 15, 9, 5, 7}, 1797325507}, {{2028, 2, 29, 23, 59, 59}, 1835481599}};
    for (const auto &[moment, seconds] : cases) {
        EXPECT_EQ(moment.wallSeconds(), seconds) << moment.dateText();
        const LocalDateTime back = LocalDateTime::fromWallSeconds(seconds);
        EXPECT_EQ(back.dateText() + " " + back.timeText(), moment.dateText() + " " + moment.timeText());
    }
}

TEST(DecimalText, IsShortestWithoutExponent)
{
    // The inputs are floats on purpose: 0.1f widened to double is about 0.1000000015, yet the text
    // must be the shortest one that names the float.
    const std::pair<float, const char *> cases[] = {{10.5f, "10.5"}, {9.75f, "9.75"}, {12.0f, "12"},
                                                    {585.0f, "585"}, {0.1f, "0.1"}};
    for (const auto &[value, text] : cases)
        EXPECT_EQ(shortestDecimalText(value), text) << value;
}

}  // namespace
}  // namespace kivora
