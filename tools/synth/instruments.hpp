// The game's instruments. Each renders one note into a mono buffer that
// starts at the key press and runs until the sound has died away.
#pragma once

#include <cstdint>

#include "dsp.hpp"

namespace synth {

struct Note {
    double freq = 440.0;      // Hz; the drums ignore it
    double length = 0.25;     // seconds the key is held
    double velocity = 0.8;    // 0 .. 1
    int voice = 0;            // 0 or 1: the two sides of a stereo-wide part
    std::uint32_t seed = 1;   // noise seed, different for every note
};

using Instrument = Mono (*)(const Note&);

// Tuned voices
Mono electric_piano(const Note& note);
Mono music_box(const Note& note);
Mono harp(const Note& note);
Mono warm_pad(const Note& note);
Mono soft_bass(const Note& note);
Mono bouncy_bass(const Note& note);
Mono chord_stab(const Note& note);
Mono lead(const Note& note);
Mono marimba(const Note& note);
Mono glockenspiel(const Note& note);
Mono brass(const Note& note);

// Percussion
Mono soft_kick(const Note& note);
Mono punchy_kick(const Note& note);
Mono clap(const Note& note);
Mono rim(const Note& note);
Mono hihat(const Note& note);
Mono shaker(const Note& note);

}  // namespace synth
