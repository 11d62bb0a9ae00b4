// Colour conversion between RGB and HSV.
#include <cmath>

#include "engine/colour.h"
#include "support/harness.h"

namespace sw::test {
namespace {

// Hue runs over 0 to 255, not degrees: green, a third of the way round, is 85 and blue is 170. The
// last row's saturation is 255 * (255 - 55) / 255 = 200.
TEST(Colour, PrimariesAndGreysConvertBothWays) {
    struct Case {
        int r, g, b, h, s, v;
    };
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
    for (int r = 0; r < 256; r += 17)
        for (int g = 0; g < 256; g += 15)
            for (int b = 0; b < 256; b += 51) {
                const Hsv h = rgb_to_hsv(r, g, b);
                const Colour c = hsv_to_colour(h.h, h.s, h.v);
                // From red to green two channels cross their full range, 510 levels over 85 hue
                // steps. One step is thus worth 6 levels, and rounding to the nearest hue can cost
                // 3.
                EXPECT_NEAR(colour_red(c), r, 3);
                EXPECT_NEAR(colour_green(c), g, 3);
                EXPECT_NEAR(colour_blue(c), b, 3);
            }
    EXPECT_EQ(make_colour(55, 142, 205), kPanelBlue);
}

// Only the low 24 bits count: 16777216 is 2^24 and drops out, leaving 5, and -1 has all 24 set.
TEST(Colour, StoredNumbersBecomeColourValues) {
    EXPECT_EQ(colour_from_number(16777215), kWhite);
    EXPECT_EQ(colour_from_number(std::nan("")), kBlack);
    EXPECT_EQ(colour_from_number(16777216 + 5), 5u);
    EXPECT_EQ(colour_from_number(-1), 0xFFFFFFu);
}

}  // namespace
}  // namespace sw::test
