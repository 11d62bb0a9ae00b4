#include "window_loop.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "../platform/desktop/desktop.h"
#include "../platform/ini.h"
#include "../platform/sdl/mixer_audio.h"
#include "../platform/sdl/window.h"
#include "headless.h"
#include "session_lock.h"

namespace sw {

namespace {

using Steady = std::chrono::steady_clock;

// The window's own settings, kept beside the save file in `settings.ini`: where the
// window stood, whether it was fullscreen, and whether the sound is off.
struct DesktopSettings {
    static constexpr const char* kFile = "settings.ini";
    WindowPlacement placement;
    bool muted = false;

    void load(const IniStorage& storage) {
        IniFile f = storage.open(kFile);
        placement.w = int(f.read("window", "width", 0));
        placement.h = int(f.read("window", "height", 0));
        placement.placed = f.read("window", "placed", 0) == 1;
        placement.x = int(f.read("window", "x", 0));
        placement.y = int(f.read("window", "y", 0));
        placement.fullscreen = f.read("window", "fullscreen", 0) == 1;
        if (placement.w < 0 || placement.h < 0 || placement.w > 20000 || placement.h > 20000) placement = {};
        muted = f.read("sound", "muted", 0) == 1;
        f.close();
    }
    void save(const IniStorage& storage) const {
        IniFile f = storage.open(kFile);
        f.write("window", "width", placement.w);
        f.write("window", "height", placement.h);
        f.write("window", "placed", placement.placed ? 1 : 0);
        f.write("window", "x", placement.x);
        f.write("window", "y", placement.y);
        f.write("window", "fullscreen", placement.fullscreen ? 1 : 0);
        f.write("sound", "muted", muted ? 1 : 0);
        if (!f.close()) std::fprintf(stderr, "window: cannot save %s\n", storage.path(kFile).c_str());
    }
};

// What the loop did, for SILKWARD_WINDOW_STATS=1 (the window benchmark reads it):
// printed every two seconds of play, for those two seconds, and at the end.
struct LoopStats {
    long steps = 0, frames = 0, presents = 0;
    double busy_ms = 0, worst_ms = 0;  // step + present of one frame
    double step_ms = 0;
    Steady::time_point start = Steady::now();

    void print(const Window& w) const {
        const double secs = std::chrono::duration<double>(Steady::now() - start).count();
        std::fprintf(stderr,
                     "window stats: renderer %s, %.2f s, %ld steps, %ld presents (%.1f a second), step+present "
                     "%.3f ms a frame on average (step %.3f), %.3f ms at worst\n",
                     w.renderer_name().c_str(), secs, steps, presents, presents / (secs > 0 ? secs : 1),
                     frames ? busy_ms / frames : 0.0, frames ? step_ms / frames : 0.0, worst_ms);
    }
};

}  // namespace

int run_window(const SessionOptions& given) {
    SessionOptions options = given;
    options.require_art = true;
    // A saved design is sharp when the player zooms into it on any screen.
    options.save_density = 3;
    const IniStorage storage(options.data_dir);
    DesktopSettings settings;
    settings.load(storage);

    // The display first: without one, the game says so at once and touches nothing else.
    Window window;
    std::string error;
    Window::Options wo;
    wo.placement = settings.placement;
    if (!window.open(wo, error)) {
        std::fprintf(stderr, "silkward: %s; run it headless instead: silkward --headless --frames 600 --shot shot.png\n",
                     error.c_str());
        return 3;
    }
    options.record_frames = window.uses_gl();
    if (window.uses_gl()) {
        // The art of the nearest density at or above the size the game is shown at
        // on this display, fullscreen (1x, 2x or 3x). A software OpenGL draws every
        // pixel on the CPU, where 3x art is nine times the work: it takes the 1x art,
        // drawn once at its size and enlarged, as the software path shows it.
        int w = 0, h = 0;
        window.display_size(w, h);
        double scale = software_rasteriser(window.renderer_name())
                           ? 1
                           : std::min(double(w) / kRoomWidth, double(h) / kRoomHeight);
        // SILKWARD_ART_DENSITY=1|2|3 takes that art whatever the GPU (to see or measure
        // the dense art on a software OpenGL).
        if (const char* asked = std::getenv("SILKWARD_ART_DENSITY"); asked && asked[0] >= '1' && asked[0] <= '3' && !asked[1])
            scale = asked[0] - '0';
        // A density whose pack is not there (an install without it) is passed over.
        const std::string pack = options.pack_path.empty() ? default_pack_path() : options.pack_path;
        options.density = std::clamp(int(std::ceil(scale - 1e-6)), 1, 3);
        while (options.density > 1 && ::access(SoftRenderer::dense_pack_path(pack, options.density).c_str(), R_OK) != 0)
            --options.density;
    }
    MixerAudio audio;
    auto desktop = std::make_unique<DesktopPlatform>(options.data_dir, options.pictures_dir, options.verbose);
    DesktopPlatform* platform = desktop.get();
    Session session(options, std::move(desktop), &audio);
    if (!session.art_loaded()) return report_missing_art(options.pack_path);
    audio.set_muted(settings.muted);
    DebugLog& log = *platform->platform().log;
    if (!window.drawn_by().empty()) log.line(window.drawn_by());
    if (window.uses_gl()) log.line("window: the art at " + std::to_string(options.density) + "x");
    audio.open(options.sounds_dir.empty() ? default_sounds_dir() : options.sounds_dir, log);
    platform->attach(window);
    window.show();
    window.on_mute_key = [&] {
        settings.muted = !settings.muted;
        audio.set_muted(settings.muted);
        settings.placement = window.placement();
        settings.save(storage);
        platform->notice(settings.muted ? "Sound off (M turns it back on)" : "Sound on");
    };
    session.start();
    // The GPU draws the last frame's calls anew at the window's size; else the
    // software's picture is shown scaled.
    auto present = [&] {
        return window.uses_gl() ? window.present(*session.frames(), session.assets())
                                : window.present(session.renderer().screen());
    };

    // Fixed-step logic: the game advances exactly one frame per 1/60 s of real time and
    // the window shows each new frame once, whatever pace the display keeps; between
    // frames the loop sleeps. Hidden or minimised, or without the keyboard, the game
    // holds still (no steps, no drawing, its sounds paused) as a phone app does in the
    // background, and goes on from where it stood.
    const auto tick = std::chrono::nanoseconds(1'000'000'000 / kFrameRate);
    const bool want_stats = [] {
        const char* s = std::getenv("SILKWARD_WINDOW_STATS");
        return s && *s && *s != '0';
    }();
    LoopStats stats;
    auto next = Steady::now();
    bool paused = false;
    Engine& engine = session.engine();
    while (!engine.ended()) {
        if (!window.pump([&](const InputEvent& e) { engine.push_input(e); })) break;
        // Another copy was started on this save and handed over to this one.
        if (SessionLock::requested()) window.raise();
        const bool hidden = !window.visible();
        const bool hold = hidden || !window.focused();
        if (hold != paused) {
            paused = hold;
            audio.set_paused(paused);
            platform->set_paused(paused && !hidden);
            window.redraw();
            log.line(std::string("window: ") + (hidden ? "hidden" : paused ? "in the background" : "in front again") +
                     "; the game " + (paused ? "holds" : "goes on") + " at frame " +
                     std::to_string(engine.frame_count()));
            next = Steady::now();
        }
        if (paused) {
            if (!hidden) present();  // the veil, once
            window.wait_event(100);
            continue;
        }
        const auto now = Steady::now();
        if (now >= next) {
            const auto t0 = Steady::now();
            int steps = 0;
            while (now >= next && steps < 4 && !engine.ended()) {
                session.step();
                next += tick;
                ++steps;
            }
            // After a stall (a slow disk, a debugger) the game does not race to catch up.
            if (now >= next) next = now + tick;
            stats.step_ms += std::chrono::duration<double, std::milli>(Steady::now() - t0).count();
            const bool shown = present();
            const double ms = std::chrono::duration<double, std::milli>(Steady::now() - t0).count();
            stats.steps += steps;
            stats.frames += 1;
            stats.presents += shown ? 1 : 0;
            stats.busy_ms += ms;
            if (ms > stats.worst_ms) stats.worst_ms = ms;
            if (want_stats && Steady::now() - stats.start >= std::chrono::seconds(2)) {
                stats.print(window);
                stats = LoopStats{};
            }
        }
        std::this_thread::sleep_until(next);
    }
    settings.placement = window.placement();
    settings.save(storage);
    if (want_stats) stats.print(window);
    return 0;
}

}  // namespace sw
