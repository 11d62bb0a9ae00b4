// The life cycle the dress-up confirm buttons share: they unfold over 10 frames and
// become enabled once fully shown; when they leave they fade, growing if they were
// the one pressed and shrinking otherwise.
#pragma once
#include <algorithm>

#include "../../engine/instance.h"

namespace sw {

// A frame of appearing. `may_enable` holds the button back while its screen is not ready.
inline void confirm_appear(Instance& b, bool& enable, bool may_enable = true) {
    if (near(b.image_xscale, 1) && may_enable) enable = true;
    b.image_alpha = std::min(b.image_alpha + 0.1, 1.0);
    b.image_xscale = std::min(b.image_xscale + 0.1, 1.0);
    b.image_yscale = std::min(b.image_yscale + 0.1, 1.0);
}

// A frame of leaving.
inline void confirm_leave(Instance& b, bool pressed, double fade = 0.1, double grow = 0.2, double shrink = 0.2) {
    b.image_alpha -= fade;
    const double step = pressed ? grow : -shrink;
    b.image_xscale += step;
    b.image_yscale += step;
}

}  // namespace sw
