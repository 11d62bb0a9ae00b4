/*
 * Passes each play, stop and volume change straight to the page and keeps no state of its own.
 */
#include "web_audio.h"

#include "js.h"

namespace sw {

void WebAudio::play(const std::string& sound, bool loop, double gain) {
    sw_js_audio_play(sound.c_str(), loop ? 1 : 0, gain);
}
void WebAudio::stop(const std::string& sound) { sw_js_audio_stop(sound.c_str()); }
void WebAudio::set_volume(const std::string& sound, double gain) { sw_js_audio_volume(sound.c_str(), gain); }

}  // namespace sw
