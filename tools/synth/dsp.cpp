/*
 * Produces and shapes sound one sample at a time: oscillators and seeded noise make signals, an
 * envelope gives gains, and filters, an echo and a reverb process the result. The oscillator,
 * noise, filter and effect calls each advance stored state, so they must run once per output
 * sample and in order. The envelope is a pure function of time instead. The echo and reverb output
 * only the wet signal, leaving the dry mix to the caller.
 */
#include "dsp.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace synth {

int to_samples(double seconds) { return static_cast<int>(std::lround(seconds * kSampleRate)); }

double time_of(std::size_t sample) { return static_cast<double>(sample) / kSampleRate; }

Mono silence(double seconds) { return Mono(static_cast<std::size_t>(to_samples(seconds)), 0.0f); }

double midi_to_hz(double midi_note) { return 440.0 * std::pow(2.0, (midi_note - 69.0) / 12.0); }

double db_to_gain(double db) { return std::pow(10.0, db / 20.0); }

namespace {

constexpr int kSineTableSize = 4096;

// The extra last entry repeats the full turn, so interpolation from the final interval can read
// index + 1.
const std::array<double, kSineTableSize + 1> kSineTable = [] {
    std::array<double, kSineTableSize + 1> t{};
    for (int i = 0; i <= kSineTableSize; ++i) t[i] = std::sin(kTwoPi * i / kSineTableSize);
    return t;
}();

// Correction that rounds off a waveform's jump of -2 at phase 0 (polyBLEP).
double poly_blep(double phase, double step) {
    // Just after the wrap the correction climbs from -1 to 0 over one step; just before it, it
    // climbs from 0 to 1. Subtracted from a saw, both sides meet at 0 instead of jumping from 1 to
    // -1.
    if (phase < step) {
        const double x = phase / step;
        return x + x - x * x - 1.0;
    }
    if (phase > 1.0 - step) {
        const double x = (phase - 1.0) / step;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

}  // namespace

double sine(double phase) {
    double turn = phase - static_cast<double>(static_cast<long long>(phase));
    // The cast truncates toward zero, so a negative phase leaves a negative fraction: -0.25
    // becomes 0.75.
    if (turn < 0.0) turn += 1.0;
    const double position = turn * kSineTableSize;
    int index = static_cast<int>(position);
    double frac = position - index;
    // Adding 1 to a tiny negative fraction can round to exactly 1.0, which would index past the
    // table's last interval.
    if (index >= kSineTableSize) {
        index = 0;
        frac = 0.0;
    }
    return kSineTable[index] + (kSineTable[index + 1] - kSineTable[index]) * frac;
}

Rng::Rng(std::uint32_t seed) : state_(seed * 2654435761u ^ 0x9E3779B9u) {
    // Xorshift never leaves a zero state, so zero is replaced before the first draw.
    if (state_ == 0) state_ = 1;
    for (int i = 0; i < 4; ++i) unit();
}

double Rng::unit() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_ / 4294967296.0;
}

double Rng::bipolar() { return 2.0 * unit() - 1.0; }

void Oscillator::advance() {
    phase_ += step_;
    // One subtraction wraps the phase only while the step is between 0 and 1, that is, for
    // frequencies from 0 up to the sample rate.
    if (phase_ >= 1.0) phase_ -= 1.0;
}

double Oscillator::sine(double phase_offset) {
    const double v = synth::sine(phase_ + phase_offset);
    advance();
    return v;
}

double Oscillator::triangle() {
    const double v = 1.0 - 4.0 * std::fabs(phase_ - 0.5);
    advance();
    return v;
}

double Oscillator::saw() {
    const double v = 2.0 * phase_ - 1.0 - poly_blep(phase_, step_);
    advance();
    return v;
}

double Oscillator::square(double duty) {
    double v = phase_ < duty ? 1.0 : -1.0;
    // The rising edge at phase 0 adds the correction; the falling edge subtracts it, with the
    // phase shifted so that duty lands on 0.
    v += poly_blep(phase_, step_);
    v -= poly_blep(std::fmod(phase_ + 1.0 - duty, 1.0), step_);
    advance();
    return v;
}

double Adsr::held(double t) const {
    if (t < attack) return t / attack;
    return sustain + (1.0 - sustain) * std::exp(-(t - attack) / decay);
}

double Adsr::level(double t, double gate) const {
    if (t < 0.0) return 0.0;
    if (t < gate) return held(t);
    const double r = (t - gate) / release;
    if (r >= 1.0) return 0.0;
    // The fall starts from the level reached at the gate, even mid-attack: with attack 0.01 and
    // gate 0.005 it starts at 0.5, and halfway through the release it is 0.125.
    return held(gate) * (1.0 - r) * (1.0 - r);
}

void OnePole::set_cutoff(double hz) { coeff_ = 1.0 - std::exp(-kTwoPi * hz / kSampleRate); }

double OnePole::lowpass(double x) {
    state_ += coeff_ * (x - state_);
    return state_;
}

namespace {

struct BiquadShape {
    double cos_w;
    double alpha;
};

BiquadShape shape(double hz, double q) {
    // The clamp keeps the cutoff between 10 and 19845 Hz, below half the sample rate; q must not
    // be zero.
    const double w = kTwoPi * std::clamp(hz, 10.0, 0.45 * kSampleRate) / kSampleRate;
    return {std::cos(w), std::sin(w) / (2.0 * q)};
}

}  // namespace

// Dividing by a0 here spares process the division. The delay state is untouched, so a filter can
// be retuned while running.
void Biquad::set(double b0, double b1, double b2, double a0, double a1, double a2) {
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

void Biquad::set_lowpass(double hz, double q) {
    const auto [c, a] = shape(hz, q);
    set((1.0 - c) / 2.0, 1.0 - c, (1.0 - c) / 2.0, 1.0 + a, -2.0 * c, 1.0 - a);
}

void Biquad::set_highpass(double hz, double q) {
    const auto [c, a] = shape(hz, q);
    set((1.0 + c) / 2.0, -(1.0 + c), (1.0 + c) / 2.0, 1.0 + a, -2.0 * c, 1.0 - a);
}

void Biquad::set_bandpass(double hz, double q) {
    const auto [c, a] = shape(hz, q);
    set(a, 0.0, -a, 1.0 + a, -2.0 * c, 1.0 - a);
}

double Biquad::process(double x) {
    const double y = b0_ * x + z1_;
    // z1_ needs the previous z2_, so it is updated first.
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
}

PingPongDelay::PingPongDelay(int delay_samples, double feedback, double tone_hz)
    : left_(static_cast<std::size_t>(delay_samples)),
      right_(static_cast<std::size_t>(delay_samples)),
      feedback_(feedback) {
    tone_.set_cutoff(tone_hz);
}

void PingPongDelay::process(double in, double& out_left, double& out_right) {
    const double l = left_[pos_];
    const double r = right_[pos_];
    out_left = l;
    out_right = r;
    // Input enters on the left only. With a feedback of 0.5, an impulse of 1 is heard left at 1
    // after one delay, then right at 0.5 after two; the tone filter acts on the way back to the
    // left.
    left_[pos_] = static_cast<float>(in + tone_.lowpass(r) * feedback_);
    right_[pos_] = static_cast<float>(l * feedback_);
    if (++pos_ == left_.size()) pos_ = 0;
}

double Reverb::Comb::process(double x, double feedback, double damp) {
    const double out = buffer[pos];
    // The low-pass sits inside the feedback loop, so high frequencies die away faster with each
    // pass.
    store = out * (1.0 - damp) + store * damp;
    buffer[pos] = static_cast<float>(x + store * feedback);
    if (++pos == buffer.size()) pos = 0;
    return out;
}

double Reverb::Allpass::process(double x) {
    const double delayed = buffer[pos];
    buffer[pos] = static_cast<float>(x + delayed * 0.5);
    if (++pos == buffer.size()) pos = 0;
    return delayed - x;
}

Reverb::Reverb(double room_size, double damping)
    : feedback_(0.7 + 0.28 * room_size), damp_(0.4 * damping) {
    static constexpr int kCombLengths[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static constexpr int kAllpassLengths[] = {556, 441, 341, 225};
    static constexpr int kRightSpread = 23;
    for (int side = 0; side < 2; ++side) {
        const int extra = side * kRightSpread;
        for (int length : kCombLengths)
            combs_[side].push_back({std::vector<float>(static_cast<std::size_t>(length + extra))});
        for (int length : kAllpassLengths)
            allpasses_[side].push_back({std::vector<float>(static_cast<std::size_t>(length + extra))});
    }
}

void Reverb::process(double in_left, double in_right, double& out_left, double& out_right) {
    // Both sides get the same mono input, scaled down because eight resonating combs are summed;
    // the stereo width comes from the right side's longer buffers.
    const double in = (in_left + in_right) * 0.015;
    double* outs[2] = {&out_left, &out_right};
    for (int side = 0; side < 2; ++side) {
        double sum = 0.0;
        for (Comb& comb : combs_[side]) sum += comb.process(in, feedback_, damp_);
        for (Allpass& allpass : allpasses_[side]) sum = allpass.process(sum);
        *outs[side] = sum;
    }
}

}  // namespace synth
