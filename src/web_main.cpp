// Silkward Studio in a browser: the calls the page (web/js/) makes. The page owns
// the frame clock and the canvas; each call runs on the page's one thread, so the
// game's single thread of control is kept.
//
// Two ways to run: the game itself on the browser's services (sw_web_start, then a
// step per 1/60 s), or a replay (sw_web_report) that runs an input script as fast as
// it can on the scripted platform, exactly as the headless runner does, and leaves
// the last frame and the state dump in files for the page to show.
#include <emscripten/emscripten.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_platform.h"
#include "runner/headless.h"
#include "runner/session.h"

namespace {

struct App {
    sw::WebAudio audio;
    sw::WebPlatform* platform = nullptr;
    std::unique_ptr<sw::Session> session;
    std::vector<std::uint32_t> rgba;
    std::string text;
};

App& app() {
    static App a;
    return a;
}

// The page's file system starts with a mask that takes every permission away from new
// files; the game's files get the usual ones, as on a desktop.
void usual_umask() { ::umask(022); }

}  // namespace

extern "C" {

// Builds the game on the browser's services and enters its first room; 0 if the art
// could not be read.
EMSCRIPTEN_KEEPALIVE int sw_web_start(const char* data_dir, const char* pictures_dir, const char* scratch_dir,
                                      const char* pack, const char* seed) {
    usual_umask();
    App& a = app();
    // Starting again (the page does when the browser stopped keeping the save) leaves
    // the old game before the new one reads the files.
    a.session.reset();
    a.platform = nullptr;
    sw::SessionOptions o;
    o.data_dir = data_dir;
    o.pictures_dir = pictures_dir;
    o.pack_path = pack;
    o.seed = std::strtoull(seed, nullptr, 10);
    auto host = std::make_unique<sw::WebPlatform>(data_dir, pictures_dir, scratch_dir);
    a.platform = host.get();
    a.session = std::make_unique<sw::Session>(o, std::move(host), &a.audio);
    a.session->start();
    return a.session->art_loaded() ? 1 : 0;
}

// One game frame; 1 once the game has ended (the player chose to quit).
EMSCRIPTEN_KEEPALIVE int sw_web_step() {
    App& a = app();
    if (!a.session) return 1;
    a.session->step();
    return a.session->engine().ended() ? 1 : 0;
}

// 1 if the last frames replaced a file in the data folder, which the page then flushes.
EMSCRIPTEN_KEEPALIVE int sw_web_storage_changed() {
    return app().platform && app().platform->take_storage_changed() ? 1 : 0;
}

// The last drawn frame as 480 x 800 opaque RGBA bytes, the way the canvas takes them.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* sw_web_frame_rgba() {
    App& a = app();
    if (!a.session) return nullptr;
    const sw::Pixmap& screen = a.session->renderer().screen();
    a.rgba.resize(screen.px.size());
    const std::uint32_t* in = screen.px.data();
    std::uint32_t* out = a.rgba.data();
    for (size_t i = 0, n = screen.px.size(); i < n; ++i) {
        // Premultiplied ARGB over black is the colour itself; the bytes go R, G, B, A.
        const std::uint32_t p = in[i];
        out[i] = 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
    }
    return reinterpret_cast<const std::uint8_t*>(out);
}

// The pointer in room coordinates (0 press, 1 release, 2 move) and the back key (3).
EMSCRIPTEN_KEEPALIVE void sw_web_input(int kind, double x, double y) {
    App& a = app();
    if (!a.session) return;
    switch (kind) {
        case 0: a.session->press(x, y); break;
        case 1: a.session->release(x, y); break;
        case 2: a.session->move(x, y); break;
        case 3: a.session->back(); break;
        default: break;
    }
}

EMSCRIPTEN_KEEPALIVE int sw_web_answer(int question, int yes) {
    return app().platform && app().platform->answer(question, yes != 0) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void sw_web_interstitial_closed() {
    if (app().platform) app().platform->interstitial_closed();
}

EMSCRIPTEN_KEEPALIVE int sw_web_frame() {
    App& a = app();
    return a.session ? int(a.session->engine().frame_count()) : 0;
}

EMSCRIPTEN_KEEPALIVE const char* sw_web_room() {
    App& a = app();
    a.text = a.session ? a.session->engine().room_name() : "";
    return a.text.c_str();
}

// The same JSON as the headless runner's --dump, of the running game.
EMSCRIPTEN_KEEPALIVE const char* sw_web_dump() {
    App& a = app();
    a.text = a.session ? a.session->dump_json() : "";
    return a.text.c_str();
}

// A replay, as `silkward --headless` runs one: a fresh data folder, a fixed clock
// ("" for the usual start) and seed, the script, at least `frames` frames; then the
// last frame to `shot` and the state to `dump`. Returns the runner's exit code, or
// 2 for a clock that is not "YYYY-MM-DD HH:MM:SS".
EMSCRIPTEN_KEEPALIVE int sw_web_report(const char* data_dir, const char* pictures_dir, const char* pack,
                                       const char* seed, const char* clock, int network, const char* script,
                                       int frames, const char* shot, const char* dump) {
    usual_umask();
    sw::HeadlessOptions o;
    o.session.data_dir = data_dir;
    o.session.pictures_dir = pictures_dir;
    o.session.pack_path = pack;
    if (*seed) o.session.seed = std::strtoull(seed, nullptr, 10);
    if (*clock && !sw::parse_local(clock, o.session.clock)) return 2;
    o.session.network = network != 0;
    o.frames = frames;
    o.script = script;
    o.shot = shot;
    o.dump = dump;
    return sw::run_headless(o);
}

}  // extern "C"
