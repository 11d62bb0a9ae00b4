/*
 * Folds numbers into 24-bit colours and converts between RGB and HSV. Channels out of range are
 * clamped, but hue is a circle and wraps.
 */
#include "colour.h"

#include <algorithm>
#include <cmath>

namespace sw {

Colour colour_from_number(double v) {
    if (!std::isfinite(v)) return kBlack;
    if (v >= 0 && v <= 16777215.0) return Colour(std::llround(v));
    // Wraps modulo 2^24: -1 stays -1 in fmod, and adding 16777216 gives 16777215, or 0xFFFFFF.
    return Colour(std::uint64_t(std::llround(std::fmod(v, 16777216.0) + 16777216.0)) & 0xFFFFFF);
}

Hsv rgb_to_hsv(int r, int g, int b) {
    r = std::clamp(r, 0, 255);
    g = std::clamp(g, 0, 255);
    b = std::clamp(b, 0, 255);
    const int mx = std::max({r, g, b});
    const int mn = std::min({r, g, b});
    const int delta = mx - mn;
    Hsv out{0, 0, mx};
    // Black and greys have no hue, and leaving here keeps zero out of the divisors below.
    if (mx == 0 || delta == 0) return out;
    out.s = int(std::lround(255.0 * delta / mx));
    double h;  // in sixths of the circle
    if (mx == r) h = double(g - b) / delta;
    else if (mx == g) h = 2.0 + double(b - r) / delta;
    else h = 4.0 + double(r - g) / delta;
    // Reds leaning to blue come out negative: (255, 0, 255) gives -1, which wraps to 5 sixths and
    // becomes hue 213.
    if (h < 0) h += 6.0;
    out.h = int(std::lround(h * 255.0 / 6.0)) % 256;
    return out;
}

Colour hsv_to_colour(int h, int s, int v) {
    h = ((h % 256) + 256) % 256;
    s = std::clamp(s, 0, 255);
    v = std::clamp(v, 0, 255);
    if (s == 0) return make_colour(v, v, v);
    const double hh = h * 6.0 / 255.0;
    // Hue 255 gives hh = 6, the end of the circle, which % 6 brings back to sector 0.
    const int sector = int(hh) % 6;
    const double f = hh - std::floor(hh);
    const double sv = s / 255.0;
    const double p = v * (1.0 - sv);
    const double q = v * (1.0 - sv * f);
    const double t = v * (1.0 - sv * (1.0 - f));
    double r = 0, g = 0, b = 0;
    switch (sector) {
        case 0: r = v; g = t; b = p; break;
        case 1: r = q; g = v; b = p; break;
        case 2: r = p; g = v; b = t; break;
        case 3: r = p; g = q; b = v; break;
        case 4: r = t; g = p; b = v; break;
        default: r = v; g = p; b = q; break;
    }
    return make_colour(int(std::lround(r)), int(std::lround(g)), int(std::lround(b)));
}

}  // namespace sw
