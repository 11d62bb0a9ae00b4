// Conversion between red/green/blue and hue/saturation/value, every channel on 0..255.
#pragma once
#include "types.h"

namespace sw {

struct Hsv {
    int h, s, v;  // hue circle mapped onto 0..255
};

Hsv rgb_to_hsv(int r, int g, int b);
Colour hsv_to_colour(int h, int s, int v);
inline Hsv colour_to_hsv(Colour c) { return rgb_to_hsv(colour_red(c), colour_green(c), colour_blue(c)); }

}  // namespace sw
