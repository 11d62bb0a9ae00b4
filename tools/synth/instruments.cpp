#include "instruments.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace synth {
namespace {

// Ramps the last moments of a buffer to zero so a cut-off tail never clicks.
void fade_out(Mono& out, double seconds) {
    const std::size_t n = std::min(out.size(), static_cast<std::size_t>(to_samples(seconds)));
    for (std::size_t i = 0; i < n; ++i) out[out.size() - 1 - i] *= static_cast<float>(i) / n;
}

double ramp(double t, double seconds) { return std::min(t / seconds, 1.0); }

// One sine partial of a struck tone: frequency ratio, level and decay time constant.
struct Partial {
    double ratio;
    double amplitude;
    double decay;
};

// Sum of exponentially decaying sine partials, the core of the struck voices.
// Partials above 18 kHz are left out.
Mono struck(const Note& note, std::initializer_list<Partial> partials, double release) {
    const Adsr gate{.attack = 0.0015, .decay = 1.0, .sustain = 1.0, .release = release};
    Mono out = silence(note.length + release);
    for (const Partial& p : partials) {
        const double hz = note.freq * p.ratio;
        if (hz > 18000.0) continue;
        Oscillator osc;
        osc.set_frequency(hz);
        const double fall = std::exp(-1.0 / (p.decay * kSampleRate));
        double level = p.amplitude * note.velocity;
        for (float& s : out) {
            s += static_cast<float>(level * osc.sine());
            level *= fall;
        }
    }
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] *= static_cast<float>(gate.level(time_of(i), note.length));
    return out;
}

// Pitch-swept sine with a saturating drive: the body of a kick drum.
Mono kick(const Note& note, double top_hz, double bottom_hz, double body, double drive, double click) {
    Mono out = silence(body * 6.0);
    Oscillator osc;
    Rng rng(note.seed);
    OnePole click_tone;
    click_tone.set_cutoff(3000.0);
    const double norm = std::tanh(drive);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = time_of(i);
        osc.set_frequency(bottom_hz + (top_hz - bottom_hz) * std::exp(-t / 0.035));
        const double thump = osc.sine() * ramp(t, 0.002) * std::exp(-t / body);
        const double tick = click * click_tone.lowpass(rng.bipolar()) * std::exp(-t / 0.004);
        out[i] = static_cast<float>(note.velocity * std::tanh(drive * (thump + tick)) / norm);
    }
    fade_out(out, 0.02);
    return out;
}

}  // namespace

// Warm electric piano: two-operator FM whose bite fades as the note rings,
// with a faint metallic tine at the attack.
Mono electric_piano(const Note& note) {
    const Adsr env{.attack = 0.003, .decay = 1.5 * std::sqrt(220.0 / note.freq), .sustain = 0.0, .release = 0.3};
    Mono out = silence(note.length + env.release);
    Oscillator carrier, modulator, tine;
    carrier.set_frequency(note.freq);
    modulator.set_frequency(note.freq);
    tine.set_frequency(note.freq * 7.0);
    const double bite = 0.4 + 1.2 * note.velocity;
    const double tine_level = note.freq * 7.0 < 16000.0 ? 0.07 * note.velocity : 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = time_of(i);
        const double index = bite * std::exp(-t / 0.25) + 0.3;
        const double body = carrier.sine(modulator.sine() * index / kTwoPi);
        const double ting = tine.sine() * tine_level * std::exp(-t / 0.05);
        out[i] = static_cast<float>(env.level(t, note.length) * note.velocity * 0.6 * (body + ting));
    }
    return out;
}

// Music box: a pure, softly ringing bell for calm melodies.
Mono music_box(const Note& note) {
    const double ring = 1.2 * std::sqrt(440.0 / note.freq);
    return struck(note, {{1.0, 0.6, ring}, {2.0, 0.22, ring * 0.5}, {3.0, 0.08, ring * 0.25}, {4.16, 0.04, 0.05}},
                  0.3);
}

// Marimba: woody fundamental with the bar's short-lived upper modes.
Mono marimba(const Note& note) {
    return struck(note, {{1.0, 0.7, 0.4}, {3.93, 0.22, 0.06}, {9.2, 0.05, 0.015}}, 0.15);
}

// Glockenspiel: bright metal bar with its inharmonic overtones.
Mono glockenspiel(const Note& note) {
    return struck(note, {{1.0, 0.6, 0.9}, {2.76, 0.22, 0.3}, {5.40, 0.1, 0.12}, {8.93, 0.04, 0.05}}, 0.4);
}

// Harp-like pluck: a plucked-string loop (noise burst fed back through a
// slightly lossy averaging filter), with a fractional delay to stay in tune.
Mono harp(const Note& note) {
    const double release = 0.4;
    Mono out = silence(note.length + release);
    const double period = kSampleRate / note.freq;
    const std::size_t excite = std::min(out.size(), static_cast<std::size_t>(std::ceil(period)) + 1);

    Rng rng(note.seed);
    OnePole soften;
    soften.set_cutoff(1200.0 + 3000.0 * note.velocity);
    double mean = 0.0;
    for (std::size_t i = 0; i < excite; ++i) {
        out[i] = static_cast<float>(soften.lowpass(rng.bipolar()));
        mean += out[i];
    }
    mean /= static_cast<double>(excite);
    for (std::size_t i = 0; i < excite; ++i) out[i] -= static_cast<float>(mean);

    const double loss = std::pow(0.001, 1.0 / (note.freq * 3.0));
    const double delay = period - 0.5;  // the averaging filter adds half a sample
    auto read = [&](double pos) {
        const auto i0 = static_cast<std::size_t>(pos);
        const double frac = pos - static_cast<double>(i0);
        return out[i0] + (out[i0 + 1] - out[i0]) * frac;
    };
    for (std::size_t i = excite; i < out.size(); ++i) {
        const double back = static_cast<double>(i) - delay;
        out[i] = static_cast<float>(loss * 0.5 * (read(back) + read(back - 1.0)));
    }

    const Adsr gate{.attack = 0.001, .decay = 1.0, .sustain = 1.0, .release = release};
    OnePole tone;
    tone.set_cutoff(3500.0);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<float>(tone.lowpass(out[i]) * gate.level(time_of(i), note.length) * note.velocity * 1.5);
    return out;
}

// Warm pad: three detuned saws through a slowly breathing low-pass filter.
// The two voices of a wide part use different detunings for a broad stereo image.
Mono warm_pad(const Note& note) {
    const Adsr env{.attack = 0.8, .decay = 1.2, .sustain = 0.75, .release = 1.5};
    Mono out = silence(note.length + env.release);
    static constexpr double kDetuneCents[2][3] = {{-9.0, 0.0, 7.0}, {-6.0, 3.0, 10.0}};
    Rng rng(note.seed * 2u + static_cast<std::uint32_t>(note.voice));
    Oscillator saws[3];
    for (int k = 0; k < 3; ++k) {
        saws[k] = Oscillator(rng.unit());
        saws[k].set_frequency(note.freq * std::pow(2.0, kDetuneCents[note.voice & 1][k] / 1200.0));
    }
    Oscillator air(rng.unit());
    air.set_frequency(note.freq * 2.0);
    const double drift = rng.unit();
    Biquad filter;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = time_of(i);
        if (i % 32 == 0) filter.set_lowpass(800.0 + 350.0 * sine(0.13 * t + drift), 0.6);
        const double raw = (saws[0].saw() + saws[1].saw() + saws[2].saw()) / 3.0 + 0.15 * air.triangle();
        out[i] = static_cast<float>(env.level(t, note.length) * note.velocity * 0.5 * filter.process(raw));
    }
    return out;
}

// Round, soft bass: a sine with a little second and third harmonic so it
// still carries on small speakers.
Mono soft_bass(const Note& note) {
    const Adsr env{.attack = 0.008, .decay = 0.5, .sustain = 0.55, .release = 0.12};
    Mono out = silence(note.length + env.release);
    Oscillator first, second, third;
    first.set_frequency(note.freq);
    second.set_frequency(note.freq * 2.0);
    third.set_frequency(note.freq * 3.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = time_of(i);
        const double v = first.sine() + 0.3 * second.sine() + 0.12 * third.sine();
        out[i] = static_cast<float>(env.level(t, note.length) * note.velocity * 0.6 * v);
    }
    return out;
}

// Bouncy bass: a saw with a quick resonant filter "pluck" over a sine sub.
Mono bouncy_bass(const Note& note) {
    const Adsr env{.attack = 0.003, .decay = 0.18, .sustain = 0.45, .release = 0.05};
    Mono out = silence(note.length + env.release);
    Oscillator saw, sub;
    saw.set_frequency(note.freq);
    sub.set_frequency(note.freq);
    Biquad filter;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = time_of(i);
        if (i % 16 == 0) filter.set_lowpass(220.0 + 2000.0 * std::exp(-t / 0.06), 1.6);
        const double v = 0.55 * filter.process(saw.saw()) + 0.6 * sub.sine();
        out[i] = static_cast<float>(env.level(t, note.length) * note.velocity * 0.7 * v);
    }
    return out;
}

// Short chord stab: two detuned saws and a square with a snappy filter sweep.
Mono chord_stab(const Note& note) {
    const Adsr env{.attack = 0.002, .decay = 0.09, .sustain = 0.0, .release = 0.04};
    Mono out = silence(note.length + env.release);
    Oscillator low_saw, high_saw, square;
    low_saw.set_frequency(note.freq * std::pow(2.0, -7.0 / 1200.0));
    high_saw.set_frequency(note.freq * std::pow(2.0, 7.0 / 1200.0));
    square.set_frequency(note.freq);
    Biquad filter;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = time_of(i);
        if (i % 16 == 0) filter.set_lowpass(500.0 + 3500.0 * std::exp(-t / 0.05), 0.8);
        const double raw = 0.4 * (low_saw.saw() + high_saw.saw()) + 0.3 * square.square();
        out[i] = static_cast<float>(env.level(t, note.length) * note.velocity * 0.5 * filter.process(raw));
    }
    return out;
}

// Cheerful lead: a pulse and a triangle, softened by a low-pass, with a
// vibrato that creeps in on held notes.
Mono lead(const Note& note) {
    const Adsr env{.attack = 0.006, .decay = 0.15, .sustain = 0.7, .release = 0.07};
    Mono out = silence(note.length + env.release);
    Oscillator pulse, tri;
    Biquad filter;
    filter.set_lowpass(2800.0, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = time_of(i);
        const double depth = 0.12 * std::clamp((t - 0.15) / 0.2, 0.0, 1.0);  // semitones
        const double hz = note.freq * std::exp2(depth * sine(5.5 * t) / 12.0);
        pulse.set_frequency(hz);
        tri.set_frequency(hz);
        const double raw = 0.45 * pulse.square(0.35) + 0.55 * tri.triangle();
        out[i] = static_cast<float>(env.level(t, note.length) * note.velocity * 0.6 * filter.process(raw));
    }
    return out;
}

// Little brass section: detuned saws whose filter opens with the swell.
Mono brass(const Note& note) {
    const Adsr env{.attack = 0.03, .decay = 0.25, .sustain = 0.75, .release = 0.12};
    Mono out = silence(note.length + env.release);
    Oscillator a, b;
    a.set_frequency(note.freq * std::pow(2.0, -6.0 / 1200.0));
    b.set_frequency(note.freq * std::pow(2.0, 6.0 / 1200.0));
    Biquad filter;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = time_of(i);
        const double level = env.level(t, note.length);
        if (i % 16 == 0) filter.set_lowpass(400.0 + 2600.0 * level, 0.8);
        const double raw = 0.5 * (a.saw() + b.saw());
        out[i] = static_cast<float>(level * note.velocity * 0.6 * filter.process(raw));
    }
    return out;
}

// Gentle kick for the calm music: a low, rounded thump without click.
Mono soft_kick(const Note& note) { return kick(note, 110.0, 48.0, 0.16, 1.2, 0.0); }

// Kick for the lively music: a higher sweep, more drive and a small click.
Mono punchy_kick(const Note& note) { return kick(note, 170.0, 50.0, 0.2, 2.0, 0.25); }

// Hand clap: three quick noise bursts and a short tail through a band-pass.
Mono clap(const Note& note) {
    Mono out = silence(0.35);
    Rng rng(note.seed);
    Biquad band;
    band.set_bandpass(1300.0, 0.9);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = time_of(i);
        double env = 0.0;
        for (int k = 0; k < 3; ++k) {
            const double since = t - 0.009 * k;
            if (since >= 0.0) env = std::max(env, std::exp(-since / 0.003));
        }
        if (t >= 0.018) env = std::max(env, 0.6 * std::exp(-(t - 0.018) / 0.07));
        out[i] = static_cast<float>(note.velocity * 2.0 * env * band.process(rng.bipolar()));
    }
    fade_out(out, 0.02);
    return out;
}

// Soft rim knock: a small wooden click for the calm music's backbeat.
Mono rim(const Note& note) {
    Mono out = silence(0.12);
    Rng rng(note.seed);
    Oscillator low, high;
    low.set_frequency(1150.0);
    high.set_frequency(1730.0);
    Biquad band;
    band.set_bandpass(2500.0, 2.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = time_of(i);
        const double v = 0.6 * low.sine() * std::exp(-t / 0.018) + 0.25 * high.sine() * std::exp(-t / 0.01) +
                         0.8 * band.process(rng.bipolar()) * std::exp(-t / 0.006);
        out[i] = static_cast<float>(note.velocity * ramp(t, 0.0005) * v);
    }
    fade_out(out, 0.01);
    return out;
}

// Closed hi-hat: high-passed noise with a very short decay.
Mono hihat(const Note& note) {
    Mono out = silence(0.12);
    Rng rng(note.seed);
    Biquad high;
    high.set_highpass(7500.0, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = time_of(i);
        out[i] = static_cast<float>(note.velocity * ramp(t, 0.0005) * std::exp(-t / 0.022) * high.process(rng.bipolar()));
    }
    fade_out(out, 0.01);
    return out;
}

// Shaker: band-passed noise that swells in and falls away quickly.
Mono shaker(const Note& note) {
    Mono out = silence(0.16);
    Rng rng(note.seed);
    Biquad band;
    band.set_bandpass(5200.0, 1.1);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = time_of(i);
        const double env = t < 0.01 ? t / 0.01 : std::exp(-(t - 0.01) / 0.035);
        out[i] = static_cast<float>(note.velocity * env * 1.5 * band.process(rng.bipolar()));
    }
    fade_out(out, 0.01);
    return out;
}

}  // namespace synth
