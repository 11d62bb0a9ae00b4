// A small step sequencer: songs are written as data (tempo, chords per bar,
// and tracks whose scores are short strings) and rendered as seamless loops.
#pragma once

#include <string>
#include <vector>

#include "dsp.hpp"
#include "instruments.hpp"

namespace synth {

// How a track reads its score.
//
// Melody scores are note names with lengths in sixteenths, "-" for a rest:
//   "E5:4 D5:2 -:2 Bb4:8"
// Every other part reads a step pattern of sixteenths (16 to a bar, repeated
// for as long as the track plays): '.' is silence, '-' holds the note before,
// any other character starts a note; an upper-case letter is accented.
enum class Part {
    Melody,
    Chords,    // 'x' strikes the whole chord
    Arpeggio,  // digit n plays the chord's n-th tone counted upward
    Bass,      // 'r' root, 't' third (the fourth of a sus chord), 'f' fifth, 'o' root an octave up
    Drums,     // 'x' hit, 'X' accented hit, 'g' ghost note
};

struct Track {
    Part part;
    Instrument instrument;
    std::string score;
    int first_bar = 0;
    int end_bar = 0;           // the bar it stops before; 0 plays to the end
    int low_note = 60;         // lowest MIDI note of chord and bass voicings
    int transpose = 0;         // semitones, for melodies
    double gate = 0.9;         // share of the written length that the key is held
    double gain = 1.0;
    double pan = 0.0;          // -1 left .. +1 right
    double width = 0.0;        // above 0: two voices this far either side of pan
    double strum = 0.0;        // seconds between the notes of a chord
    double delay_send = 0.0;
    double reverb_send = 0.0;
};

struct Song {
    double bpm;
    int bars;
    std::string chords;        // one entry per bar, separated by '|'; a bar may hold several chords
    std::vector<Track> tracks;
    double delay_beats = 0.75;
    double delay_feedback = 0.35;
    double reverb_size = 0.8;
    double reverb_damping = 0.5;
    double reverb_return = 1.0;
};

// Renders the song as one loop: note tails, echoes and reverb that run past
// the last bar wrap around onto the first, so the loop joins without a seam.
Stereo render_loop(const Song& song);

}  // namespace synth
