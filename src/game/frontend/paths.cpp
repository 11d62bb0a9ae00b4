/*
 * Each function builds its path on the first call and keeps it in a local static, so callers share
 * one constant Path that lives until the program ends.
 */
#include "paths.h"

namespace sw {

const Path& path_title() {
    // The heights swing past the resting 230 by 32, then 16, then 6 before they settle.
    static const Path p("path_title", {{240, -160}, {240, 262}, {240, 214}, {240, 236}, {240, 230}});
    return p;
}

const Path& path_particle_big() {
    static const Path p = Path::smooth("path_particle_big", {{0, 0}, {18, -110}, {-14, -230}, {10, -340}, {0, -440}}, false);
    return p;
}

const Path& path_particle_small() {
    static const Path p = Path::smooth("path_particle_small", {{0, 0}, {-12, -70}, {14, -150}, {-10, -230}, {0, -300}}, false);
    return p;
}

const Path& path_big_button() {
    static const Path p = Path::smooth("path_big_button", {{0, 0}, {4, -3}, {0, -6}, {-4, -3}}, true);
    return p;
}

}  // namespace sw
