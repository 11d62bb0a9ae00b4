// Every sound of the game. Effects come back unlevelled; master.hpp brings
// them and the music to their final loudness.
#pragma once

#include "dsp.hpp"

namespace synth {

// Music loops
Stereo menu_music();
Stereo game_music();

// Effects
Mono confirm_sound();
Mono back_sound();
Mono buy_sound();
Mono coin_sound();
Mono applause_sound();
Mono correct_sound();
Mono wrong_sound();
Mono card_sound();

}  // namespace synth
