// Colour conversion between RGB and HSV, and calendar arithmetic on date-times.
#include <cmath>

#include "engine/colour.h"
#include "platform/clock.h"
#include "support/harness.h"

namespace sw::test {
namespace {

TEST(Colour, PrimariesAndGreysConvertBothWays) {
    struct Case {
        int r, g, b, h, s, v;
    };
    // Black and the greys are the rows where the usual formulas would divide by zero, as the
    // largest channel or the spread between channels is 0. Hue and saturation are expected as 0
    // there.
    const Case cases[] = {
        {255, 0, 0, 0, 255, 255},     {0, 255, 0, 85, 255, 255},   {0, 0, 255, 170, 255, 255},
        {0, 0, 0, 0, 0, 0},          {255, 255, 255, 0, 0, 255},
        {128, 128, 128, 0, 0, 128},   {255, 55, 55, 0, 200, 255},
    };
    for (const Case& c : cases) {
        const Hsv hsv = rgb_to_hsv(c.r, c.g, c.b);
        EXPECT_EQ(hsv.h, c.h) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(hsv.s, c.s);
        EXPECT_EQ(hsv.v, c.v);
        EXPECT_EQ(hsv_to_colour(c.h, c.s, c.v), make_colour(c.r, c.g, c.b));
    }
}

TEST(Colour, RoundTripsStayWithinOneStep) {
    // The steps 17, 15 and 51 all divide 255, so each channel is tried at both ends of its range.
    for (int r = 0; r < 256; r += 17)
        for (int g = 0; g < 256; g += 15)
            for (int b = 0; b < 256; b += 51) {
                const Hsv h = rgb_to_hsv(r, g, b);
                const Colour c = hsv_to_colour(h.h, h.s, h.v);
                EXPECT_NEAR(colour_red(c), r, 3);
                EXPECT_NEAR(colour_green(c), g, 3);
                EXPECT_NEAR(colour_blue(c), b, 3);
            }
    EXPECT_EQ(make_colour(55, 142, 205), kPanelBlue);
}

TEST(Colour, StoredNumbersBecomeColourValues) {
    EXPECT_EQ(colour_from_number(16777215), kWhite);
    // A NaN has no integer value, and converting one directly is undefined in C++, so it needs a
    // result of its own: black.
    EXPECT_EQ(colour_from_number(std::nan("")), kBlack);
    EXPECT_EQ(colour_from_number(16777216 + 5), 5u);
    EXPECT_EQ(colour_from_number(-1), 0xFFFFFFu);
}

TEST(Dates, NextDayKeepsTheTimeAndDaysCompareByLocalCalendar) {
    const double t = make_local(2026, 3, 5, 21, 30, 15);
    const LocalTime n = local_time(add_day(t));
    EXPECT_EQ(n.year, 2026);
    EXPECT_EQ(n.month, 3);
    EXPECT_EQ(n.day, 6);
    EXPECT_EQ(n.hour, 21);
    EXPECT_EQ(n.minute, 30);
    EXPECT_EQ(n.second, 15);
    // The last day of December has to carry into the day, the month and the year. Packing the date
    // into one number checks all three: 2027 * 10000 + 1 * 100 + 1 = 20270101.
    const LocalTime end = local_time(add_day(make_local(2026, 12, 31, 8, 0, 0)));
    EXPECT_EQ(end.year * 10000 + end.month * 100 + end.day, 20270101);
    // One second apart but on different days, while the next pair is almost 24 hours apart on the
    // same day. Dividing elapsed time into days could not pass both.
    EXPECT_LT(calendar_day(make_local(2026, 3, 5, 23, 59, 59)), calendar_day(make_local(2026, 3, 6, 0, 0, 0)));
    EXPECT_EQ(calendar_day(make_local(2026, 3, 5, 0, 0, 0)), calendar_day(make_local(2026, 3, 5, 23, 59, 59)));
    double parsed = 0;
    EXPECT_TRUE(parse_local("2026-03-05 21:30:15", parsed));
    EXPECT_EQ(parsed, t);
    // Well formed, but there is no month 13, so matching the layout alone is not enough.
    EXPECT_FALSE(parse_local("2026-13-05 21:30:15", parsed));
    EXPECT_FALSE(parse_local("tomorrow", parsed));
}

}  // namespace
}  // namespace sw::test
