#include <algorithm>
#include <cmath>

#include "instruments.hpp"
#include "sounds.hpp"

namespace synth {
namespace {

// Mixes `sound` into `out` from `seconds` on; whatever runs past the end is dropped.
void add_at(Mono& out, const Mono& sound, double seconds, double gain) {
    const auto start = static_cast<std::size_t>(to_samples(seconds));
    for (std::size_t i = 0; i < sound.size() && start + i < out.size(); ++i)
        out[start + i] += static_cast<float>(sound[i] * gain);
}

double ramp(double t, double seconds) { return std::min(t / seconds, 1.0); }

// One clap of one pair of hands in a crowd: a band-passed noise burst whose
// colour and length differ from hand to hand.
Mono crowd_clap(Rng& rng) {
    Mono out = silence(0.05);
    Biquad band;
    band.set_bandpass(800.0 + 1700.0 * rng.unit(), 1.0 + rng.unit());
    const double decay = 0.005 + 0.006 * rng.unit();
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = time_of(i);
        out[i] = static_cast<float>(ramp(t, 0.001) * std::exp(-t / decay) * band.process(rng.bipolar()));
    }
    return out;
}

}  // namespace

// Accepted choice or button tap: a bright blip that leaps up a fifth.
Mono confirm_sound() {
    Mono out = silence(0.16);
    const Adsr env{.attack = 0.002, .decay = 0.045, .sustain = 0.0, .release = 0.04};
    Oscillator tone, octave, twelfth;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = time_of(i);
        const double hz = 880.0 * std::pow(1.5, ramp(t, 0.025));
        tone.set_frequency(hz);
        octave.set_frequency(2.0 * hz);
        twelfth.set_frequency(3.0 * hz);
        const double v = tone.sine() + (0.3 * octave.sine() + 0.1 * twelfth.sine()) * std::exp(-t / 0.03);
        out[i] = static_cast<float>(env.level(t, 0.11) * v);
    }
    return out;
}

// Back key and a sliding puzzle tile: a soft swoosh falling in pitch over a light tick.
Mono back_sound() {
    Mono out = silence(0.17);
    Rng rng(7);
    Biquad band, narrow;
    Oscillator tick;
    const Adsr swoosh{.attack = 0.015, .decay = 0.05, .sustain = 0.0, .release = 0.04};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = time_of(i);
        const double centre = 2600.0 * std::pow(450.0 / 2600.0, ramp(t, 0.12));
        band.set_bandpass(centre, 1.8);
        narrow.set_bandpass(centre, 1.8);
        tick.set_frequency(650.0 * std::pow(0.5, ramp(t, 0.05)));
        const double hiss = narrow.process(band.process(rng.bipolar())) * swoosh.level(t, 0.12);
        const double knock = tick.sine() * ramp(t, 0.001) * std::exp(-t / 0.02);
        out[i] = static_cast<float>(1.5 * hiss + 0.3 * knock);
    }
    return out;
}

// Paying or receiving diamonds: the clack of a till drawer, a bright bell,
// then a sparkle of high notes running upward.
Mono buy_sound() {
    Mono out = silence(1.1);
    Rng rng(11);
    Biquad click;
    click.set_bandpass(3200.0, 1.5);
    Oscillator knock;
    knock.set_frequency(170.0);
    for (std::size_t i = 0; i < static_cast<std::size_t>(to_samples(0.1)); ++i) {
        const double t = time_of(i);
        const double clicks = std::exp(-t / 0.004) + (t >= 0.035 ? std::exp(-(t - 0.035) / 0.004) : 0.0);
        out[i] += static_cast<float>(0.9 * click.process(rng.bipolar()) * clicks * ramp(t, 0.0005) +
                                     0.35 * knock.sine() * ramp(t, 0.001) * std::exp(-t / 0.02));
    }
    // The bell: two bars a fourth apart, the upper one doubled slightly sharp so it shimmers.
    add_at(out, glockenspiel({.freq = midi_to_hz(91), .length = 0.5, .velocity = 0.9}), 0.045, 0.7);
    add_at(out, glockenspiel({.freq = midi_to_hz(96), .length = 0.5, .velocity = 0.9}), 0.06, 0.5);
    add_at(out, glockenspiel({.freq = midi_to_hz(96.07), .length = 0.5, .velocity = 0.9}), 0.06, 0.3);
    const int sparkle[] = {98, 100, 103, 105, 108};  // D7 E7 G7 A7 C8
    for (int k = 0; k < 5; ++k) {
        const double at = 0.16 + 0.055 * k + 0.01 * rng.unit();
        add_at(out, glockenspiel({.freq = midi_to_hz(sparkle[k]), .length = 0.15, .velocity = 0.6}), at,
               0.35 - 0.04 * k);
    }
    return out;
}

// Diamond counter rising (played about twenty times a second): a tiny, light
// ping that has died away before the next one.
Mono coin_sound() {
    Mono out = silence(0.065);
    Oscillator ping, overtone;
    ping.set_frequency(2093.0);
    overtone.set_frequency(4186.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = time_of(i);
        const double v = ping.sine() + 0.25 * overtone.sine() * std::exp(-t / 0.006);
        out[i] = static_cast<float>(ramp(t, 0.0015) * std::exp(-t / 0.012) * v);
    }
    return out;
}

// Mini-game finished or gift opened: a little brass fanfare over a burst of
// clapping that swells in, holds and thins out.
Mono applause_sound() {
    const double length = 2.6;
    Mono out = silence(length);
    Rng rng(5);
    auto crowd = [](double t) {
        if (t < 0.12) return t / 0.12;
        if (t < 1.4) return 1.0;
        return std::pow(std::max(0.0, 1.0 - (t - 1.4) / 1.15), 1.6);
    };

    // Claps scattered at random, densest where the crowd is loudest.
    const double slot = 0.002;
    const double claps_per_second = 70.0;
    const int slots = static_cast<int>((length - 0.06) / slot);
    for (int s = 0; s < slots; ++s) {
        const double t = s * slot;
        if (rng.unit() >= crowd(t) * claps_per_second * slot) continue;
        add_at(out, crowd_clap(rng), t, 0.5 + 0.5 * rng.unit());
    }

    // The hiss of many hands underneath.
    Biquad bed;
    bed.set_bandpass(1500.0, 0.5);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] += static_cast<float>(0.12 * crowd(time_of(i)) * bed.process(rng.bipolar()));

    // Fanfare: G, C, E rising, then a held C-major chord.
    struct Blow {
        double at;
        int midi;
        double length;
    };
    const Blow fanfare[] = {{0.0, 67, 0.1},   {0.12, 72, 0.1},  {0.24, 76, 0.1},
                            {0.36, 79, 0.75}, {0.36, 76, 0.75}, {0.36, 72, 0.75}};
    for (const Blow& b : fanfare)
        add_at(out, brass({.freq = midi_to_hz(b.midi), .length = b.length, .velocity = 0.9}), b.at, 0.35);
    return out;
}

// Matched pair or score shown: a happy two-note chime rising a fourth,
// with a glint of glockenspiel on the second note.
Mono correct_sound() {
    Mono out = silence(0.9);
    add_at(out, music_box({.freq = midi_to_hz(83), .length = 0.3, .velocity = 0.85}), 0.0, 1.0);
    add_at(out, music_box({.freq = midi_to_hz(88), .length = 0.45, .velocity = 1.0}), 0.11, 1.0);
    add_at(out, glockenspiel({.freq = midi_to_hz(100), .length = 0.3, .velocity = 0.5}), 0.11, 0.25);
    return out;
}

// Mismatched cards: a gentle, low "uh-uh", two soft buzzy notes falling a minor third.
Mono wrong_sound() {
    Mono out = silence(0.42);
    const Adsr env{.attack = 0.012, .decay = 0.08, .sustain = 0.7, .release = 0.06};
    struct Hum {
        double at;
        double hz;
    };
    for (const Hum& hum : {Hum{0.0, 233.08}, Hum{0.2, 196.0}}) {
        Oscillator saw, square;
        Biquad warm;
        warm.set_lowpass(850.0, 0.7);
        const auto start = static_cast<std::size_t>(to_samples(hum.at));
        for (std::size_t i = 0; i < static_cast<std::size_t>(to_samples(0.2)); ++i) {
            const double t = time_of(i);
            const double hz = hum.hz * (1.0 - 0.03 * ramp(t, 0.15));
            saw.set_frequency(hz);
            square.set_frequency(hz);
            const double v = warm.process(0.5 * saw.saw() + 0.5 * square.square());
            out[start + i] += static_cast<float>(env.level(t, 0.14) * v);
        }
    }
    return out;
}

// A memory card turning over: a soft papery flick with a faint thump.
Mono card_sound() {
    Mono out = silence(0.14);
    Rng rng(3);
    Biquad body, cut, soften;
    cut.set_highpass(900.0, 0.7);
    soften.set_lowpass(7000.0, 0.7);
    Oscillator thump;
    thump.set_frequency(190.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = time_of(i);
        body.set_bandpass(1800.0 * std::pow(2.5, ramp(t, 0.06)), 0.9);
        const double flick = ramp(t, 0.008) * std::exp(-t / 0.028) * (0.75 + 0.25 * sine(95.0 * t));
        // A gentle saturation rounds off the noise's stray peaks so the flick can sit as loud as the rest.
        const double paper = std::tanh(3.0 * soften.process(body.process(cut.process(rng.bipolar()))) * flick);
        out[i] = static_cast<float>(paper + 0.1 * thump.sine() * ramp(t, 0.002) * std::exp(-t / 0.015));
    }
    return out;
}

}  // namespace synth
