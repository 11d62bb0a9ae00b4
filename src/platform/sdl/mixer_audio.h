// Sound through SDL_mixer: every sound an Opus or WAV file of the same name, each
// playing instance on its own channel, so the two music loops can play and fade at
// once. With no sound card and no sound server the game plays silently through the
// dummy driver, without asking the audio libraries (which would print their own
// complaints); if a device does not open, the dummy driver is tried, and failing that
// the game goes on silently. Each of these is one line in the debug log.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "../../engine/audio.h"
#include "../services.h"

struct Mix_Chunk;

namespace sw {

class MixerAudio final : public AudioDevice {
public:
    ~MixerAudio() override;
    // Opens the device and loads every .wav and .opus in the folder; false if it plays
    // nothing. What went wrong goes to `log`.
    bool open(const std::string& sounds_dir, DebugLog& log);

    void play(const std::string& sound, bool loop, double gain) override;
    void stop(const std::string& sound) override;
    void set_volume(const std::string& sound, double gain) override;

    // Holds every playing sound where it stands, and lets them go on from there.
    void set_paused(bool paused);
    // Silences everything (the game's gains are kept for when it is unmuted).
    void set_muted(bool muted);
    bool muted() const { return muted_; }
    size_t sounds_loaded() const { return chunks_.size(); }

private:
    Mix_Chunk* chunk(const std::string& sound);
    std::vector<int> channels_of(const std::string& sound);
    bool open_ = false;
    bool muted_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
};

}  // namespace sw
