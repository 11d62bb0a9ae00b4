/*
 * Keeps each sound's gain and any running fade in game time and passes the resulting volumes to
 * the device. Starts and stops go through at once, while a timed gain change is only stored until
 * tick moves it on. Requests are also logged under the frame number set last.
 */
#include "audio.h"

namespace sw {

double Audio::gain(const std::string& sound) const {
    auto it = gains_.find(sound);
    return it == gains_.end() ? 1.0 : it->second;
}

void Audio::record(const char* what, const std::string& sound, double value) {
    // A long run plays thousands of coin ticks; the log keeps the recent ones.
    if (log_.size() >= 20000) log_.erase(log_.begin(), log_.begin() + 10000);
    log_.push_back({frame_, what, sound, value});
}

void Audio::play(const std::string& sound, bool loop) {
    if (loop) loops_[sound] = true;
    record(loop ? "loop" : "play", sound, gain(sound));
    device_->play(sound, loop, gain(sound));
}

void Audio::stop(const std::string& sound) {
    loops_.erase(sound);
    record("stop", sound, 0);
    device_->stop(sound);
}

void Audio::set_gain(const std::string& sound, double g, double ms) {
    record("gain", sound, g);
    if (ms <= 0) {
        // A fade still running would overwrite this gain on the next tick.
        fades_.erase(sound);
        gains_[sound] = g;
        device_->set_volume(sound, g);
        return;
    }
    // Starting from the gain reached so far avoids a jump when this replaces a running fade.
    fades_[sound] = Fade{gain(sound), g, ms, 0};
}

void Audio::tick(double ms) {
    for (auto it = fades_.begin(); it != fades_.end();) {
        Fade& f = it->second;
        f.elapsed_ms += ms;
        const double t = f.elapsed_ms >= f.total_ms ? 1.0 : f.elapsed_ms / f.total_ms;
        // Halfway through a fade from 1 to 0.2, t is 0.5 and the gain 0.6.
        const double g = f.from + (f.to - f.from) * t;
        gains_[it->first] = g;
        device_->set_volume(it->first, g);
        if (t >= 1.0) it = fades_.erase(it);
        else ++it;
    }
}

int Audio::plays(const std::string& sound) const {
    int n = 0;
    for (const auto& e : log_)
        if (e.sound == sound && (e.what == "play" || e.what == "loop")) ++n;
    return n;
}

}  // namespace sw
