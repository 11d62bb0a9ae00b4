/*
 * Turns a song written as text into one stereo loop. render_loop parses the chord progression,
 * then reads each track into a list of events: melodies spell out their own notes, while chord,
 * arpeggio and bass patterns take theirs from the chord at that step. The track's instrument plays
 * each event, and the sound is mixed into three buses of exactly the loop's length: dry, echo send
 * and room send. The echo runs before the reverb because its output also feeds the room; both
 * return to the dry bus.
 */
#include "sequencer.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <map>
#include <sstream>
#include <stdexcept>

namespace synth {
namespace {

// render_loop counts four steps to a beat, which makes every bar four beats long.
constexpr int kStepsPerBar = 16;

struct Chord {
    int root;                    // pitch class, 0 = C
    std::vector<int> intervals;  // semitones above the root, root first
};

using Progression = std::vector<std::vector<Chord>>;  // the chords of every bar

// One note to play, its step counted from the start of the song. Notes of one chord must stay next
// to each other, since render_loop strums by comparing each step with the one before.
struct Event {
    int step;
    int steps;
    int midi;
    double velocity;
};

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Reads a note letter and an optional '#' or 'b' at text[pos], moving pos on.
// The result is in semitones above C and may fall outside 0..11 (Cb, B#).
int read_pitch(const std::string& text, std::size_t& pos) {
    static const std::map<char, int> kLetters = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                                 {'G', 7}, {'A', 9}, {'B', 11}};
    // Past the end of the text '?' takes the letter's place; the table lacks it, so a missing note
    // throws too.
    const auto letter = kLetters.find(pos < text.size() ? text[pos] : '?');
    if (letter == kLetters.end()) throw std::runtime_error("bad note name: " + text);
    int pitch = letter->second;
    ++pos;
    if (pos < text.size() && (text[pos] == '#' || text[pos] == 'b')) pitch += text[pos++] == '#' ? 1 : -1;
    return pitch;
}

// "Bb4" -> 70
int parse_note(const std::string& name) {
    std::size_t pos = 0;
    const int pitch = read_pitch(name, pos);
    if (pos >= name.size() || !std::isdigit(static_cast<unsigned char>(name[pos])))
        throw std::runtime_error("note without octave: " + name);
    // Octave 4 starts at 60. Flats may cross the octave line: Cb5 is 6 * 12 - 1 = 71, the same key
    // as B4.
    return (std::stoi(name.substr(pos)) + 1) * 12 + pitch;
}

Chord parse_chord(const std::string& symbol) {
    // Keep at least three intervals per shape, in this order: the bass symbols 't' and 'f' pick
    // the second and third by index.
    static const std::map<std::string, std::vector<int>> kShapes = {
        {"", {0, 4, 7}},         {"m", {0, 3, 7}},         {"7", {0, 4, 7, 10}},
        {"maj7", {0, 4, 7, 11}}, {"m7", {0, 3, 7, 10}},    {"sus4", {0, 5, 7}},
        {"7sus4", {0, 5, 7, 10}}, {"6", {0, 4, 7, 9}},
    };
    std::size_t pos = 0;
    // Adding 12 first avoids a negative remainder: Cb comes in as -1 and becomes 11, B# as 12 and
    // becomes 0.
    const int root = (read_pitch(symbol, pos) + 12) % 12;
    const auto shape = kShapes.find(symbol.substr(pos));
    if (shape == kShapes.end()) throw std::runtime_error("unknown chord: " + symbol);
    return {root, shape->second};
}

Progression parse_progression(const std::string& text) {
    Progression bars;
    std::istringstream in(text);
    // A '|' at the very end adds no bar, but two in a row leave an empty one, which throws.
    for (std::string bar; std::getline(in, bar, '|');) {
        std::vector<Chord> chords;
        for (const std::string& symbol : words(bar)) chords.push_back(parse_chord(symbol));
        if (chords.empty()) throw std::runtime_error("bar without a chord in: " + text);
        bars.push_back(std::move(chords));
    }
    return bars;
}

// Chords share a bar as evenly as whole steps allow: two change at step 8, three at steps 6 and
// 11.
const Chord& chord_at(const Progression& progression, int step) {
    const auto& bar = progression[static_cast<std::size_t>(step / kStepsPerBar) % progression.size()];
    return bar[static_cast<std::size_t>(step % kStepsPerBar) * bar.size() / kStepsPerBar];
}

// The MIDI note of a pitch class at or just above `low`.
int place(int pitch_class, int low) { return low + ((pitch_class - low) % 12 + 12) % 12; }

// Close voicing of the chord within the octave starting at `low`, lowest first.
std::vector<int> voice(const Chord& chord, int low) {
    std::vector<int> notes;
    // Each tone is folded into the octave separately, so chords may come out inverted: Fmaj7 from
    // 57 gives 65, 57, 60, 64. Sorting then sets the order that arpeggio digits and strumming
    // follow.
    for (int interval : chord.intervals) notes.push_back(place(chord.root + interval, low));
    std::sort(notes.begin(), notes.end());
    return notes;
}

double velocity_of(char symbol) {
    if (std::isupper(static_cast<unsigned char>(symbol))) return 1.0;
    return symbol == 'g' ? 0.4 : 0.75;
}

[[noreturn]] void bad_symbol(char symbol, const Track& track) {
    throw std::runtime_error(std::string("unexpected '") + symbol + "' in pattern: " + track.score);
}

std::vector<int> pattern_notes(const Track& track, const Chord& chord, char symbol) {
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(symbol)));
    switch (track.part) {
        case Part::Chords:
            if (lower != 'x') bad_symbol(symbol, track);
            return voice(chord, track.low_note);
        case Part::Arpeggio: {
            if (!std::isdigit(static_cast<unsigned char>(symbol))) bad_symbol(symbol, track);
            const std::vector<int> tones = voice(chord, track.low_note);
            const auto index = static_cast<std::size_t>(symbol - '0');
            // Digits past the last tone go on an octave higher: on the triad 60, 64, 67, digit 3
            // is 60 + 12 = 72.
            return {tones[index % tones.size()] + 12 * static_cast<int>(index / tones.size())};
        }
        case Part::Bass: {
            // Only the root is fitted to low_note; the other tones stack above it and may lie over
            // an octave higher.
            const int root = place(chord.root, track.low_note);
            switch (lower) {
                case 'r': return {root};
                case 't': return {root + chord.intervals[1]};
                case 'f': return {root + chord.intervals[2]};
                case 'o': return {root + 12};
                default: bad_symbol(symbol, track);
            }
        }
        case Part::Drums:
            if (lower != 'x' && lower != 'g') bad_symbol(symbol, track);
            return {0};
        case Part::Melody: break;
    }
    bad_symbol(symbol, track);
}

std::vector<Event> melody_events(const Track& track, int song_bars) {
    std::vector<Event> events;
    int step = track.first_bar * kStepsPerBar;
    for (const std::string& token : words(track.score)) {
        const std::size_t colon = token.find(':');
        if (colon == std::string::npos) throw std::runtime_error("melody note without length: " + token);
        const std::string name = token.substr(0, colon);
        const int steps = std::stoi(token.substr(colon + 1));
        if (name != "-") events.push_back({step, steps, parse_note(name) + track.transpose, 0.8});
        step += steps;
    }
    // Ending exactly on the last bar line is allowed: game_music's glockenspiel starts at step 256
    // and stops at 384, which is 24 * 16. A shorter score leaves silence.
    if (step > song_bars * kStepsPerBar) throw std::runtime_error("melody runs past the end of the song");
    return events;
}

std::vector<Event> pattern_events(const Track& track, int song_bars, const Progression& progression) {
    std::vector<Event> events;
    const std::string& pattern = track.score;
    if (pattern.empty()) throw std::runtime_error("empty pattern");
    const int first = track.first_bar * kStepsPerBar;
    const int end = (track.end_bar > 0 ? track.end_bar : song_bars) * kStepsPerBar;
    // Counting from the track's first bar starts the pattern at its first symbol wherever the
    // track enters. The wrap also lets a hold run into the repeat.
    auto symbol_at = [&](int step) { return pattern[static_cast<std::size_t>(step - first) % pattern.size()]; };
    for (int step = first; step < end; ++step) {
        const char symbol = symbol_at(step);
        // A '-' met here is already counted in the note before it, or follows silence and stays
        // silent.
        if (symbol == '.' || symbol == '-') continue;
        int steps = 1;
        while (step + steps < end && symbol_at(step + steps) == '-') ++steps;
        // The chord is looked up where the note starts, so a note held across a change keeps its
        // pitches.
        for (int midi : pattern_notes(track, chord_at(progression, step), symbol))
            events.push_back({step, steps, midi, velocity_of(symbol)});
    }
    return events;
}

// Adds a sound into a loop bus starting at `start`, wrapping past the end.
void add_looped(Stereo& bus, const Mono& sound, std::size_t start, double left_gain, double right_gain) {
    const std::size_t n = bus.size();
    // Strumming can push a late note past the loop's end, so the start wraps as well as the tail.
    std::size_t at = start % n;
    for (float s : sound) {
        bus.left[at] += static_cast<float>(s * left_gain);
        bus.right[at] += static_cast<float>(s * right_gain);
        if (++at == n) at = 0;
    }
}

void add_into(Stereo& bus, const Stereo& signal, double gain) {
    for (std::size_t i = 0; i < bus.size(); ++i) {
        bus.left[i] += static_cast<float>(signal.left[i] * gain);
        bus.right[i] += static_cast<float>(signal.right[i] * gain);
    }
}

}  // namespace

Stereo render_loop(const Song& song) {
    // Kept fractional: each position is rounded from the song's start, so rounding errors never
    // add up along the loop.
    const double step_samples = kSampleRate * 60.0 / song.bpm / 4.0;
    const auto length = static_cast<std::size_t>(std::lround(song.bars * kStepsPerBar * step_samples));
    const Progression progression = parse_progression(song.chords);
    if (progression.size() != static_cast<std::size_t>(song.bars))
        throw std::runtime_error("the chord progression must give one entry per bar");

    Stereo dry(length), echo_send(length), room_send(length);
    std::uint32_t seed = 1;
    for (const Track& track : song.tracks) {
        const std::vector<Event> events =
            track.part == Part::Melody ? melody_events(track, song.bars) : pattern_events(track, song.bars, progression);
        int previous_step = -1;
        int chord_note = 0;  // position of the note within a chord, for strumming
        for (const Event& event : events) {
            chord_note = event.step == previous_step ? chord_note + 1 : 0;
            previous_step = event.step;
            // With a strum of 0.012, four chord notes start 0, 12, 24 and 36 ms after the step,
            // lowest first.
            const auto start = static_cast<std::size_t>(
                std::lround(event.step * step_samples + chord_note * track.strum * kSampleRate));
            // Both voices of a wide track share this seed. Seeds count on across tracks, so a new
            // track or note changes those of everything after it.
            Note note{.freq = midi_to_hz(event.midi),
                      .length = event.steps * step_samples / kSampleRate * track.gate,
                      .velocity = event.velocity,
                      .voice = 0,
                      .seed = seed++};
            const int voices = track.width > 0.0 ? 2 : 1;
            for (int v = 0; v < voices; ++v) {
                note.voice = v;
                // Clamping keeps the angle below within a quarter turn, so neither gain turns
                // negative. Centre gives both sides about 0.707, and -1 gives left 1 and right 0,
                // for even power.
                const double pan = std::clamp(track.pan + (voices == 2 ? (v == 0 ? -track.width : track.width) : 0.0),
                                              -1.0, 1.0);
                const double left = std::cos((pan + 1.0) * kPi / 4.0) * track.gain;
                const double right = std::sin((pan + 1.0) * kPi / 4.0) * track.gain;
                const Mono sound = track.instrument(note);
                add_looped(dry, sound, start, left, right);
                if (track.delay_send > 0.0)
                    add_looped(echo_send, sound, start, left * track.delay_send, right * track.delay_send);
                if (track.reverb_send > 0.0)
                    add_looped(room_send, sound, start, left * track.reverb_send, right * track.reverb_send);
            }
        }
    }

    PingPongDelay delay(static_cast<int>(std::lround(song.delay_beats * 4.0 * step_samples)), song.delay_feedback,
                        2500.0);
    const Stereo echoes = run_looped(echo_send, [&](double l, double r, double& out_l, double& out_r) {
        delay.process(0.5 * (l + r), out_l, out_r);
    });
    add_into(dry, echoes, 1.0);
    // This has to come before the reverb runs, or the echoes would stay dry.
    add_into(room_send, echoes, 0.5);

    Reverb reverb(song.reverb_size, song.reverb_damping);
    const Stereo room = run_looped(room_send, [&](double l, double r, double& out_l, double& out_r) {
        reverb.process(l, r, out_l, out_r);
    });
    add_into(dry, room, song.reverb_return);
    return dry;
}

}  // namespace synth
