// Final touches before a sound is written: DC removal, click-free ends and
// levelling, so all effects sit at one loudness and the music a little below.
#pragma once

#include "dsp.hpp"

namespace synth {

void finish_effect(Mono& sound);
void finish_music(Stereo& loop);

}  // namespace synth
