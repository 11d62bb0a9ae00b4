#include <string>

#include "instruments.hpp"
#include "sequencer.hpp"
#include "sounds.hpp"

namespace synth {

// Menus and dress-up studio: an unhurried loop in F major at 84 beats per
// minute. A music-box tune floats over soft electric-piano chords, a wide pad
// and a round bass. A shaker plays throughout, a soft kick and rim join from
// the second phrase, and a harp arpeggio from the second half.
Stereo menu_music() {
    const std::string tune =
        "A4:4 C5:4 E5:6 D5:2   C5:4 E5:4 G5:6 E5:2   F5:6 D5:2 C5:4 D5:4   C5:12 -:4 "
        "A4:4 C5:4 E5:6 F5:2   A5:8 F5:4 D5:4        F5:6 D5:2 Bb4:4 D5:4  C5:8 -:4 G4:2 A4:2 "
        "Bb4:4 D5:4 F5:4 A5:4  G5:6 E5:2 C5:8        D5:4 F5:4 A5:6 G5:2   F5:12 -:4 "
        "D5:6 C5:2 D5:4 F5:4   E5:6 D5:2 C5:4 A4:4   Bb4:6 A4:2 G4:4 A4:4  C5:8 -:8";
    const Song song{
        .bpm = 84,
        .bars = 16,
        .chords = "Fmaj7 | Am7 | Bbmaj7 | C7sus4 | Fmaj7 | Dm7 | Gm7 | C7sus4 |"
                  "Bbmaj7 | Am7 | Gm7 | Dm7 | Bbmaj7 | Am7 | Gm7 | C7sus4",
        .tracks =
            {
                {.part = Part::Melody, .instrument = music_box, .score = tune, .gate = 0.95, .gain = 0.65,
                 .pan = 0.15, .delay_send = 0.3, .reverb_send = 0.45},
                {.part = Part::Chords, .instrument = electric_piano, .score = "X-----x-----x---", .low_note = 57,
                 .gain = 0.28, .pan = -0.2, .strum = 0.012, .reverb_send = 0.3},
                {.part = Part::Chords, .instrument = warm_pad, .score = "x---------------", .low_note = 53,
                 .gate = 1.0, .gain = 0.26, .width = 0.7, .reverb_send = 0.5},
                {.part = Part::Arpeggio, .instrument = harp, .score = "0.1.2.3.4.3.2.1.", .first_bar = 8,
                 .low_note = 60, .gain = 0.4, .pan = 0.4, .delay_send = 0.2, .reverb_send = 0.4},
                {.part = Part::Bass, .instrument = soft_bass, .score = "r-----r-----f---", .low_note = 36,
                 .gate = 0.85, .gain = 0.55},
                {.part = Part::Drums, .instrument = shaker, .score = "g.x.g.x.g.x.g.x.", .gain = 0.18,
                 .pan = 0.3, .reverb_send = 0.2},
                {.part = Part::Drums, .instrument = soft_kick, .score = "x.....x.........", .first_bar = 4,
                 .gain = 0.4},
                {.part = Part::Drums, .instrument = rim, .score = "....x.......x...", .first_bar = 4,
                 .gain = 0.3, .pan = -0.1, .reverb_send = 0.35},
            },
        .delay_beats = 0.75,
        .delay_feedback = 0.35,
        .reverb_size = 0.85,
        .reverb_damping = 0.55,
        .reverb_return = 1.0,
    };
    return render_loop(song);
}

// Mini-games: a bouncy loop in C major at 140 beats per minute, in three
// eight-bar sections: tune, bridge (with a marimba arpeggio), tune again with
// a glockenspiel on top. Four-on-the-floor kick, claps, off-beat hats and
// chord stabs, and an octave-jumping bass keep it skipping along.
Stereo game_music() {
    const std::string verse =
        "E5:2 G5:2 -:2 G5:2 A5:2 G5:2 E5:2 C5:2   D5:2 E5:2 -:2 B4:2 -:2 G4:2 B4:2 D5:2 "
        "C5:2 F5:2 -:2 F5:2 A5:2 F5:2 C5:2 A4:2   B4:4 D5:4 G5:4 -:4 "
        "E5:2 A5:2 -:2 A5:2 B5:2 A5:2 E5:2 C5:2   F5:2 E5:2 D5:2 C5:2 -:2 A4:2 C5:2 F5:2 "
        "E5:4 D5:2 C5:2 D5:4 F5:4                 D5:6 B4:2 G4:4 -:4 ";
    const std::string bridge =
        "A5:6 G5:2 F5:4 C5:4   D5:6 E5:2 D5:4 B4:4   G5:6 E5:2 B4:4 E5:4   C5:6 A4:2 C5:4 E5:4 "
        "F5:6 E5:2 D5:4 A5:4   G5:6 E5:2 B4:4 G5:4   A5:4 G5:2 F5:2 E5:2 D5:2 C5:4 "
        "B4:2 -:2 D5:2 -:2 G5:2 -:2 G5:2 -:2 ";
    const Song song{
        .bpm = 140,
        .bars = 24,
        .chords = "C | Em | F | G | Am | F | Dm7 | G |"
                  "F | G | Em | Am | Dm7 | Em | F | G |"
                  "C | Em | F | G | Am | F | Dm7 | G",
        .tracks =
            {
                {.part = Part::Melody, .instrument = lead, .score = verse + bridge + verse, .gate = 0.8,
                 .gain = 0.8, .pan = 0.05, .delay_send = 0.18, .reverb_send = 0.2},
                {.part = Part::Melody, .instrument = glockenspiel, .score = verse, .first_bar = 16,
                 .transpose = 12, .gain = 0.22, .pan = 0.3, .reverb_send = 0.3},
                {.part = Part::Chords, .instrument = chord_stab, .score = "..x...x...x...x.", .low_note = 60,
                 .gate = 0.5, .gain = 0.55, .pan = -0.25, .reverb_send = 0.2},
                {.part = Part::Arpeggio, .instrument = marimba, .score = "0.2.1.2.3.2.1.2.", .first_bar = 8,
                 .end_bar = 16, .low_note = 60, .gain = 0.3, .pan = 0.35, .reverb_send = 0.2},
                {.part = Part::Bass, .instrument = bouncy_bass, .score = "r.o.r.o.r.o.f.o.", .low_note = 36,
                 .gate = 0.6, .gain = 0.8},
                {.part = Part::Drums, .instrument = punchy_kick, .score = "x...x...x...x...", .gain = 0.35},
                {.part = Part::Drums, .instrument = clap, .score = "....x.......x...", .gain = 0.5,
                 .pan = -0.05, .reverb_send = 0.25},
                {.part = Part::Drums, .instrument = hihat, .score = "..x...x...x...X.", .gain = 0.22,
                 .pan = 0.2},
                {.part = Part::Drums, .instrument = shaker, .score = ".g.g.g.g.g.g.g.g", .gain = 0.2,
                 .pan = -0.3},
            },
        .delay_beats = 0.5,
        .delay_feedback = 0.3,
        .reverb_size = 0.6,
        .reverb_damping = 0.5,
        .reverb_return = 0.8,
    };
    return render_loop(song);
}

}  // namespace synth
