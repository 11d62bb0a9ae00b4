// Sound in a browser: the page plays the game's sounds through WebAudio. The gains
// and fades are the engine's, counted in game frames; the page only hears the
// volumes that result, one gain per sound shared by every playing instance of it.
#pragma once
#include "../../engine/audio.h"

namespace sw {

class WebAudio final : public AudioDevice {
public:
    void play(const std::string& sound, bool loop, double gain) override;
    void stop(const std::string& sound) override;
    void set_volume(const std::string& sound, double gain) override;
};

}  // namespace sw
