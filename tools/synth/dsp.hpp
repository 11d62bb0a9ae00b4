// Building blocks of the game's sound synthesiser: oscillators, envelopes,
// filters, an echo and a room reverb. Everything runs at one sample rate and
// is fully deterministic, so every build writes the same sound files.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace synth {

constexpr int kSampleRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using Mono = std::vector<float>;

struct Stereo {
    explicit Stereo(std::size_t samples = 0) : left(samples), right(samples) {}
    std::size_t size() const { return left.size(); }
    Mono left;
    Mono right;
};

int to_samples(double seconds);
double time_of(std::size_t sample);
Mono silence(double seconds);
double midi_to_hz(double midi_note);
double db_to_gain(double db);

// Sine of a phase given in cycles (1.0 is one full turn), read from a table.
double sine(double phase);

// Small xorshift generator: the same seed always gives the same noise.
class Rng {
public:
    explicit Rng(std::uint32_t seed);
    double unit();     // uniform in [0, 1)
    double bipolar();  // uniform in [-1, 1)

private:
    std::uint32_t state_;
};

// Phase accumulator; each call returns the current sample and moves on.
// Saw and square are band-limited with polyBLEP corrections at their edges.
class Oscillator {
public:
    explicit Oscillator(double start_phase = 0.0) : phase_(start_phase) {}
    void set_frequency(double hz) { step_ = hz / kSampleRate; }
    double sine(double phase_offset = 0.0);
    double triangle();
    double saw();
    double square(double duty = 0.5);

private:
    void advance();
    double phase_;
    double step_ = 0.0;
};

// Linear attack, exponential decay toward the sustain level (`decay` is the
// time constant), then a smooth fall to silence over `release` once the key
// is let go at time `gate`.
struct Adsr {
    double attack = 0.005;
    double decay = 0.2;
    double sustain = 1.0;
    double release = 0.1;
    double level(double t, double gate) const;

private:
    double held(double t) const;
};

class OnePole {
public:
    void set_cutoff(double hz);
    double lowpass(double x);
    double highpass(double x) { return x - lowpass(x); }

private:
    double coeff_ = 1.0;
    double state_ = 0.0;
};

// Second-order filter (transposed direct form II) with the usual
// low-pass, high-pass and band-pass (0 dB peak) responses.
class Biquad {
public:
    void set_lowpass(double hz, double q);
    void set_highpass(double hz, double q);
    void set_bandpass(double hz, double q);
    double process(double x);

private:
    void set(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
    double z1_ = 0.0, z2_ = 0.0;
};

// Stereo echo whose repeats bounce between left and right, each a little darker.
class PingPongDelay {
public:
    PingPongDelay(int delay_samples, double feedback, double tone_hz);
    void process(double in, double& out_left, double& out_right);

private:
    std::vector<float> left_, right_;
    std::size_t pos_ = 0;
    double feedback_;
    OnePole tone_;
};

// Room reverb: eight damped comb filters into four all-passes per side.
class Reverb {
public:
    Reverb(double room_size, double damping);
    void process(double in_left, double in_right, double& out_left, double& out_right);

private:
    struct Comb {
        std::vector<float> buffer;
        std::size_t pos = 0;
        double store = 0.0;
        double process(double x, double feedback, double damp);
    };
    struct Allpass {
        std::vector<float> buffer;
        std::size_t pos = 0;
        double process(double x);
    };
    std::vector<Comb> combs_[2];
    std::vector<Allpass> allpasses_[2];
    double feedback_;
    double damp_;
};

// Runs a stateful stereo effect over a loop as if the loop had already been
// playing: the effect first hears the loop's last seconds, which only settle
// its state, so tails from the end of the loop carry on into its start.
// Eight seconds is far longer than any tail in the game's music.
template <typename Effect>
Stereo run_looped(const Stereo& in, Effect&& effect) {
    const std::size_t n = in.size();
    const std::size_t warm_up = std::min(n, static_cast<std::size_t>(8 * kSampleRate));
    double l = 0.0, r = 0.0;
    for (std::size_t i = n - warm_up; i < n; ++i) effect(in.left[i], in.right[i], l, r);
    Stereo out(n);
    for (std::size_t i = 0; i < n; ++i) {
        effect(in.left[i], in.right[i], l, r);
        out.left[i] = static_cast<float>(l);
        out.right[i] = static_cast<float>(r);
    }
    return out;
}

}  // namespace synth
