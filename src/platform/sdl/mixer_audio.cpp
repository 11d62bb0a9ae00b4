/*
 * Keeps decoded sounds in memory, keyed by file name without extension, and plays them on
 * SDL_mixer channels. open() settles on a driver and fills the map, and until it succeeds the
 * calls that touch the mixer do nothing. No record is kept of which channel plays what: stop() and
 * set_volume() find their channels by asking the mixer which are playing the named sound's chunk,
 * so they act on all its instances at once.
 */
#include "mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace sw {

MixerAudio::~MixerAudio() {
    if (!open_) return;
    // Channels are halted before their chunks are freed, as a playing channel still reads the
    // chunk's memory.
    Mix_HaltChannel(-1);
    for (auto& [name, c] : chunks_) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

namespace {

bool exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::exists(path, ec);
}

// Whether anything could play sound: a sound server of the session, or a sound card's
// playback device. A driver the player chose (SDL_AUDIODRIVER) is always tried.
bool sound_possible() {
    // Being set is enough here, even to an empty value.
    if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) return true;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"))
        if (exists(std::string(run) + "/pulse/native") || exists(std::string(run) + "/pipewire-0")) return true;
    std::error_code ec;
    // With an error code passed in, a missing directory gives an empty loop instead of an
    // exception, and the answer is false.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ec)) {
        const std::string name = entry.path().filename().string();
        // ALSA ends playback devices in p and capture devices in c: pcmC0D0p counts, pcmC0D0c does
        // not.
        if (name.rfind("pcmC", 0) == 0 && name.back() == 'p') return true;
    }
    return false;
}

}  // namespace

bool MixerAudio::open(const std::string& sounds_dir, DebugLog& log) {
    auto try_open = [] {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            // Undone so that a second attempt initialises SDL audio afresh and reads the changed
            // SDL_AUDIODRIVER.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        return true;
    };
    if (!sound_possible()) {
        log.line("audio: no sound card and no sound server; the game plays without sound");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    if (!try_open()) {
        log.line(std::string("audio: no device (") + Mix_GetError() + "); trying the dummy driver");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!try_open()) {
            log.line(std::string("audio: off (") + Mix_GetError() + ")");
            return false;
        }
    }
    open_ = true;
    Mix_AllocateChannels(32);
    // set_muted() may have been called before the device was open; its choice takes effect here.
    Mix_MasterVolume(muted_ ? 0 : MIX_MAX_VOLUME);
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(sounds_dir, ec)) {
        // The music and other long sounds are Opus, the short effects WAV; the mixer decodes
        // both whole into memory, so a loop starts again without a seam.
        const auto ext = entry.path().extension();
        if (ext != ".wav" && ext != ".opus") continue;
        if (Mix_Chunk* c = Mix_LoadWAV(entry.path().c_str())) chunks_[entry.path().stem().string()] = c;
        else log.line("audio: sound " + entry.path().string() + ": " + Mix_GetError());
    }
    if (chunks_.empty()) log.line("audio: no sounds found in " + sounds_dir);
    return true;
}

Mix_Chunk* MixerAudio::chunk(const std::string& sound) {
    auto it = chunks_.find(sound);
    return it == chunks_.end() ? nullptr : it->second;
}

std::vector<int> MixerAudio::channels_of(const std::string& sound) {
    std::vector<int> out;
    Mix_Chunk* c = chunk(sound);
    if (!open_ || !c) return out;
    // An argument of -1 asks for the number of channels without changing it.
    const int n = Mix_AllocateChannels(-1);
    // Mix_GetChunk still names the last chunk after a channel has finished, hence the Mix_Playing
    // test. Paused channels count as playing, so held sounds can be stopped too.
    for (int ch = 0; ch < n; ++ch)
        if (Mix_Playing(ch) && Mix_GetChunk(ch) == c) out.push_back(ch);
    return out;
}

// Gains outside 0 to 1 are clamped; 0.5 of the mixer's 128 gives 64.
static int volume_of(double gain) { return int(std::lround(std::clamp(gain, 0.0, 1.0) * MIX_MAX_VOLUME)); }

void MixerAudio::play(const std::string& sound, bool loop, double gain) {
    Mix_Chunk* c = chunk(sound);
    if (!open_ || !c) return;
    const int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    // A channel keeps the volume of its previous sound, so it is set anew for each play. With no
    // channel free ch is -1, which Mix_Volume would take to mean all channels.
    if (ch >= 0) Mix_Volume(ch, volume_of(gain));
}

void MixerAudio::stop(const std::string& sound) {
    for (int ch : channels_of(sound)) Mix_HaltChannel(ch);
}

void MixerAudio::set_volume(const std::string& sound, double gain) {
    for (int ch : channels_of(sound)) Mix_Volume(ch, volume_of(gain));
}

void MixerAudio::set_paused(bool paused) {
    if (!open_) return;
    if (paused) Mix_Pause(-1);
    else Mix_Resume(-1);
}

void MixerAudio::set_muted(bool muted) {
    muted_ = muted;
    // The master volume is separate from the channels' own, so gains set while muted hold
    // afterwards.
    if (open_) Mix_MasterVolume(muted ? 0 : MIX_MAX_VOLUME);
}

}  // namespace sw
