// Sound playback as the game sees it: play once or looping, stop, and a gain per
// sound that applies to every playing instance of it and may fade over time.
// Gains and fades are kept here, counted in game time, so they are exact in tests;
// the device only hears the resulting volumes.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace sw {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void play(const std::string& sound, bool loop, double gain) = 0;
    virtual void stop(const std::string& sound) = 0;
    virtual void set_volume(const std::string& sound, double gain) = 0;
};

// A device that plays nothing (headless runs, or no sound card).
class SilentAudio final : public AudioDevice {
public:
    void play(const std::string&, bool, double) override {}
    void stop(const std::string&) override {}
    void set_volume(const std::string&, double) override {}
};

class Audio {
public:
    explicit Audio(AudioDevice& device) : device_(&device) {}
    void set_device(AudioDevice& device) { device_ = &device; }

    void play(const std::string& sound, bool loop = false);
    void stop(const std::string& sound);
    // Sets a sound's gain at once (ms <= 0) or as a fade over `ms` milliseconds.
    void set_gain(const std::string& sound, double gain, double ms = 0);
    double gain(const std::string& sound) const;
    bool looping(const std::string& sound) const { return loops_.count(sound) != 0; }

    // Advances fades by one frame's worth of time.
    void tick(double ms);

    struct Event {
        long frame;
        std::string what;  // "play", "loop", "stop", "gain"
        std::string sound;
        double value;
    };
    const std::vector<Event>& log() const { return log_; }
    void set_frame(long frame) { frame_ = frame; }
    // How many times a sound was started since the log began.
    int plays(const std::string& sound) const;

private:
    void record(const char* what, const std::string& sound, double value);
    struct Fade {
        double from, to, total_ms, elapsed_ms;
    };
    AudioDevice* device_;
    std::map<std::string, double> gains_;
    std::map<std::string, Fade> fades_;
    std::map<std::string, bool> loops_;
    std::vector<Event> log_;
    long frame_ = 0;
};

}  // namespace sw
