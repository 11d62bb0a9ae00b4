// One running game with everything it needs: assets, renderer, engine, platform,
// and the game itself. The headless runner, the window and the tests all drive the
// game through a session, so they run exactly the same code.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "../engine/engine.h"
#include "../game/game.h"
#include "../platform/scripted/scripted.h"
#include "../platform/gpu/frame_recorder.h"
#include "../platform/render/soft_renderer.h"

namespace sw {

struct SessionOptions {
    std::string data_dir;      // the game's private storage
    std::string pictures_dir;  // where "/sdcard" lives
    std::string pack_path;     // the baked art ("" = the installed or built one)
    std::string sounds_dir;    // the sounds, one Opus or WAV file each ("" = the installed or built ones)
    std::uint64_t seed = 1;
    double clock = 0;          // fixed local clock start; 0 = 2026-06-01 10:00:00
    bool network = true;
    bool verbose = false;      // the window's debug lines on standard error too, not only in debug.log
    // Device pixels to a logical one in what the session draws (screenshots, saved
    // designs): 1, 2 or 3, from the art baked for it. The game plays the same at each.
    int density = 1;
    // What saved designs are drawn at, when denser than the screen and its art is
    // there (0: as the screen).
    int save_density = 0;
    // Without its art the game is not built at all: the program says so and stops
    // (start() and step() then do nothing). Otherwise it runs with text alone.
    bool require_art = false;
    // The GPU shows the screen: each frame's drawing calls are kept for it, and the
    // software compositor draws only what the game reads back (see FrameRecorder).
    bool record_frames = false;
};

class Session {
public:
    // A headless session on the scripted platform.
    explicit Session(const SessionOptions& options);
    // A session on a platform of the caller's (the desktop window).
    Session(const SessionOptions& options, std::unique_ptr<PlatformHost> host, AudioDevice* audio);
    ~Session();

    Engine& engine() { return *engine_; }
    Game& game() { return *game_; }
    GameState& state() { return game_->state(); }
    SoftRenderer& renderer() { return renderer_; }
    // The kept drawing calls, when the session records them; else null.
    FrameRecorder* frames() { return recorder_.get(); }
    Assets& assets() { return assets_; }
    PlatformHost& host() { return *host_; }
    // The scripted platform, or null when the session runs on the desktop one.
    ScriptedPlatform* scripted() { return scripted_; }
    bool art_loaded() const { return art_loaded_; }

    void start();
    void step(int frames = 1);
    // Pointer and back key, in room coordinates.
    void press(double x, double y);
    void move(double x, double y);
    void release();
    void release(double x, double y);
    void tap(double x, double y);  // a press now and a release on the next frame
    void back();
    // Steps until the room is `name`, at most `limit` frames; true if it got there.
    bool run_until_room(const std::string& name, int limit = 2000);

    bool shot(const std::string& path) {
        if (recorder_) recorder_->sync();
        return renderer_.save_screen_png(path);
    }
    std::string dump_json();

private:
    void build(const SessionOptions& options, AudioDevice* audio);

    Assets assets_;
    SoftRenderer renderer_;
    std::unique_ptr<FrameRecorder> recorder_;
    SilentAudio silent_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<PlatformHost> host_;
    ScriptedPlatform* scripted_ = nullptr;
    std::unique_ptr<Game> game_;
    bool art_loaded_ = false;
};

// Where the game's art and sounds are: beside an installed game (the share folder
// next to the folder of the running program), else beside the program itself.
std::string default_pack_path();
std::string default_sounds_dir();

// The sounds the game plays; each must be an Opus (.opus) or WAV (.wav) file of that
// name in the sounds folder.
extern const char* const kSoundNames[10];
// Whether a folder holds every sound, each a readable Opus or WAV file; if not, why not.
bool check_sounds(const std::string& folder, std::string& why);

}  // namespace sw
