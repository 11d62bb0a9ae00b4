// The motion paths of the front end.
#pragma once
#include "../../engine/path.h"

namespace sw {

// The title drops in from above the screen and settles, with a small bounce, at (240, 230).
const Path& path_title();
// Sparks drift upward in a gentle sway; each run continues from where the last ended.
const Path& path_particle_big();
const Path& path_particle_small();
// A small, slow loop the big buttons float around.
const Path& path_big_button();

}  // namespace sw
