// Sound: gains and fades counted in game time, and the mixer device on SDL's dummy
// driver, where two loops play at once and a stop or gain reaches every instance.
#include <SDL_mixer.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio.h"
#include "platform/ini.h"
#include "platform/sdl/mixer_audio.h"
#include "support/harness.h"

namespace sw::test {
namespace {

// A recording device: what the mixer would have been told.
struct RecordingDevice final : AudioDevice {
    std::vector<std::string> calls;
    void play(const std::string& s, bool loop, double g) override {
        calls.push_back((loop ? "loop " : "play ") + s + " " + IniFile::format(g));
    }
    void stop(const std::string& s) override { calls.push_back("stop " + s); }
    void set_volume(const std::string& s, double g) override { calls.push_back("volume " + s + " " + IniFile::format(g)); }
};

TEST(Audio, GainFadesOverMillisecondsOfGameTimeAndNewPlaysInheritTheGain) {
    RecordingDevice dev;
    Audio audio(dev);
    audio.play("snd_music0", true);
    audio.set_gain("snd_music0", 0, 500);
    for (int i = 0; i < 15; ++i) audio.tick(1000.0 / 60);
    EXPECT_NEAR(audio.gain("snd_music0"), 0.5, 0.01) << "half way after 250 ms";
    for (int i = 0; i < 20; ++i) audio.tick(1000.0 / 60);
    EXPECT_EQ(audio.gain("snd_music0"), 0);
    audio.set_gain("snd_music1", 0);
    audio.play("snd_music1", true);
    EXPECT_EQ(dev.calls.back(), "loop snd_music1 0") << "a sound starts at its current gain";
    audio.stop("snd_music1");
    EXPECT_FALSE(audio.looping("snd_music1"));
    EXPECT_TRUE(audio.looping("snd_music0"));
}

void write_tone(const std::string& path, int ms) {
    const int rate = 22050, n = rate * ms / 1000;
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    u32(36 + std::uint32_t(n) * 2);
    f.write("WAVEfmt ", 8);
    u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    f.write("data", 4);
    u32(std::uint32_t(n) * 2);
    for (int i = 0; i < n; ++i) u16(std::uint16_t(std::int16_t((i % 50 - 25) * 400)));
}

// The debug log's lines, kept.
struct LineLog final : DebugLog {
    std::vector<std::string> lines;
    void line(const std::string& text) override { lines.push_back(text); }
};

int playing_channels() {
    int n = 0;
    for (int c = 0; c < Mix_AllocateChannels(-1); ++c) n += Mix_Playing(c) ? 1 : 0;
    return n;
}

TEST(Audio, TheMixerPlaysTwoLoopsAtOnceAndStopsEveryInstanceOfASound) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TempDir dir;
    write_tone(dir.file("snd_music0.wav"), 400);
    write_tone(dir.file("snd_music1.wav"), 400);
    write_tone(dir.file("snd_coin.wav"), 300);
    MixerAudio mixer;
    LineLog log;
    ASSERT_TRUE(mixer.open(dir.path(), log));
    mixer.play("snd_music0", true, 1);
    mixer.play("snd_music1", true, 0);
    mixer.play("snd_coin", false, 1);
    mixer.play("snd_coin", false, 1);
    EXPECT_EQ(playing_channels(), 4);
    mixer.set_volume("snd_coin", 0.5);
    int halves = 0;
    for (int c = 0; c < Mix_AllocateChannels(-1); ++c)
        if (Mix_Playing(c) && Mix_Volume(c, -1) == MIX_MAX_VOLUME / 2) ++halves;
    EXPECT_EQ(halves, 2) << "a gain reaches every playing instance";
    mixer.stop("snd_coin");
    EXPECT_EQ(playing_channels(), 2);
    mixer.play("snd_missing", false, 1);  // an unknown sound is silence, not a crash
    EXPECT_EQ(playing_channels(), 2);
}

// The loudness (RMS of the 16-bit samples, in dB) of each half second of a sound as the
// mixer holds it, decoded and converted to the device's format.
std::vector<double> loudness(const Mix_Chunk& c) {
    const auto* samples = reinterpret_cast<const std::int16_t*>(c.abuf);
    const size_t n = c.alen / 2, window = 44100;  // stereo: half a second
    std::vector<double> out;
    for (size_t at = 0; at + window <= n; at += window) {
        double sum = 0;
        for (size_t i = at; i < at + window; ++i) sum += double(samples[i]) * samples[i];
        out.push_back(10 * std::log10(sum / window + 1));
    }
    return out;
}

TEST(Audio, TheCompressedMusicSoundsAsTheSynthesisedWaveDoes) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string build = std::filesystem::path(SILKWARD_TEST_PACK).parent_path().string();
    TempDir empty;
    MixerAudio mixer;  // opens the device, so that chunks come in its format
    LineLog log;
    ASSERT_TRUE(mixer.open(empty.path(), log));
    for (const char* name : {"snd_music0", "snd_music1", "snd_applause"}) {
        Mix_Chunk* wav = Mix_LoadWAV((build + "/synth_sounds/" + name + ".wav").c_str());
        Mix_Chunk* opus = Mix_LoadWAV((build + "/sounds/" + name + ".opus").c_str());
        ASSERT_TRUE(wav && opus) << name << ": " << Mix_GetError();
        // Opus decodes at 48 kHz, so the way back to 44.1 kHz may round by a sample.
        EXPECT_NEAR(double(opus->alen), double(wav->alen), 44100 * 4 / 1000.0)
            << name << ": the same length within a millisecond, so a loop keeps its beat";
        const std::vector<double> a = loudness(*wav), b = loudness(*opus);
        ASSERT_EQ(a.size(), b.size()) << name;
        for (size_t i = 0; i < a.size(); ++i)
            EXPECT_NEAR(b[i], a[i], 1.0) << name << ": half second " << i << " in dB";
        Mix_FreeChunk(wav);
        Mix_FreeChunk(opus);
    }
}

}  // namespace
}  // namespace sw::test
