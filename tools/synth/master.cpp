#include "master.hpp"

#include <algorithm>
#include <cmath>

namespace synth {
namespace {

constexpr double kEffectPeakDb = -3.0;
constexpr double kEffectLoudnessDb = -14.0;  // see loudness_of()
constexpr double kMusicPeakDb = -6.0;
constexpr double kDcCutoffHz = 20.0;

double peak_of(const Mono& s) {
    double peak = 0.0;
    for (float x : s) peak = std::max(peak, static_cast<double>(std::fabs(x)));
    return peak;
}

// How loud a short effect sounds on a phone speaker: the RMS of its loudest
// 50 ms after a high-pass that drops the lows such a speaker cannot play.
double loudness_of(const Mono& s) {
    Biquad speaker;
    speaker.set_highpass(300.0, 0.707);
    Mono heard(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) heard[i] = static_cast<float>(speaker.process(s[i]));
    const std::size_t window = std::min(heard.size(), static_cast<std::size_t>(to_samples(0.05)));
    double sum = 0.0;
    for (std::size_t i = 0; i < window; ++i) sum += static_cast<double>(heard[i]) * heard[i];
    double best = sum;
    for (std::size_t i = window; i < heard.size(); ++i) {
        sum += static_cast<double>(heard[i]) * heard[i] - static_cast<double>(heard[i - window]) * heard[i - window];
        best = std::max(best, sum);
    }
    return std::sqrt(std::max(best, 0.0) / static_cast<double>(window));
}

void scale(Mono& s, double gain) {
    for (float& x : s) x = static_cast<float>(x * gain);
}

// Raised-cosine ramps over the first and last moments of a sound.
void fade_ends(Mono& s, double in_seconds, double out_seconds) {
    const auto fade = [&](std::size_t n, auto index) {
        n = std::min(n, s.size());
        for (std::size_t i = 0; i < n; ++i)
            s[index(i)] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / n));
    };
    fade(static_cast<std::size_t>(to_samples(in_seconds)), [](std::size_t i) { return i; });
    fade(static_cast<std::size_t>(to_samples(out_seconds)), [&](std::size_t i) { return s.size() - 1 - i; });
}

}  // namespace

void finish_effect(Mono& sound) {
    OnePole dc;
    dc.set_cutoff(kDcCutoffHz);
    for (float& x : sound) x = static_cast<float>(dc.highpass(x));
    fade_ends(sound, 0.001, 0.01);
    const double peak = peak_of(sound);
    const double loudness = loudness_of(sound);
    if (peak <= 0.0 || loudness <= 0.0) return;
    scale(sound, std::min(db_to_gain(kEffectPeakDb) / peak, db_to_gain(kEffectLoudnessDb) / loudness));
}

void finish_music(Stereo& loop) {
    OnePole dc_left, dc_right;
    dc_left.set_cutoff(kDcCutoffHz);
    dc_right.set_cutoff(kDcCutoffHz);
    loop = run_looped(loop, [&](double l, double r, double& out_l, double& out_r) {
        out_l = dc_left.highpass(l);
        out_r = dc_right.highpass(r);
    });

    // The loop wraps its tails onto the downbeat, so its first sample is not
    // silent. Start the file at the quietest moment of the last 10 ms instead,
    // so that starting the music from the top does not click either.
    const std::size_t n = loop.size();
    const std::size_t search = std::min(n, static_cast<std::size_t>(to_samples(0.01)));
    std::size_t start = 0;
    double quietest = 2.0;
    for (std::size_t i = n - search; i < n; ++i) {
        const double level = std::max(std::fabs(loop.left[i]), std::fabs(loop.right[i]));
        if (level < quietest) {
            quietest = level;
            start = i;
        }
    }
    std::rotate(loop.left.begin(), loop.left.begin() + static_cast<std::ptrdiff_t>(start), loop.left.end());
    std::rotate(loop.right.begin(), loop.right.begin() + static_cast<std::ptrdiff_t>(start), loop.right.end());

    const double peak = std::max(peak_of(loop.left), peak_of(loop.right));
    if (peak <= 0.0) return;
    const double gain = db_to_gain(kMusicPeakDb) / peak;
    scale(loop.left, gain);
    scale(loop.right, gain);
}

}  // namespace synth
