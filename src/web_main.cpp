// Silkward Studio in a browser: the calls the page's game worker (web/js/worker/)
// makes. The worker owns the frame clock and the canvas the page handed it; each
// call runs on the worker's one thread, so the game's single thread of control is
// kept.
//
// Two ways to run: the game itself on the browser's services (sw_web_start, then a
// step per 1/60 s), or a replay (sw_web_report) that runs an input script as fast as
// it can on the scripted platform, exactly as the headless runner does, and leaves
// the last frame and the state dump in files for the page to show.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/gpu/gl_compositor.h"
#include "platform/web/js.h"
#include "platform/web/web_art.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_platform.h"
#include "runner/headless.h"
#include "runner/session.h"

namespace {

// The player's input (sw_web_input's kinds) held while the 1x art's frames have yet
// to come.
struct HeldInput {
    int kind;
    double x, y;
};

struct App {
    sw::WebAudio audio;
    sw::WebPlatform* platform = nullptr;
    std::unique_ptr<sw::Session> session;
    std::vector<std::uint32_t> rgba;
    std::string text;
    // The WebGL2 context the GPU compositor draws the canvas with, if the page asked.
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = 0;
    sw::GlApi api;
    std::unique_ptr<sw::GlCompositor> compositor;
    // The dense art the compositor draws sprites from, on a screen denser than 1x.
    std::unique_ptr<sw::WebArt> art;
    // On a dense screen the page brings the 1x art's frames only once the player
    // has acted (and the dense art is in), since the GPU draws from the dense art
    // alone: the game needs them only to read colours off the screen. Until they
    // are in, the game stands still once the GPU has not been able to show its frames
    // for a while (frames of the dense art have yet to come: nothing is played
    // unseen; a frame still being decoded is only skipped) and from the moment it
    // says it will read the screen back. What the player does meanwhile waits with
    // it, so it reaches the game at the very frame it was done in.
    bool frames_in = true;
    double behind_since = -1;   // when the frames that could not be shown began (ms), or -1
    bool reads_screen = false;  // the game said it will read the screen back
    std::deque<HeldInput> held;
};

// Frames that could not be shown for a tenth of a second wait for more than a decode.
constexpr double kBehindMs = 100;

bool standing_still(const App& a) {
    if (a.frames_in) return false;
    return a.reads_screen || (a.behind_since >= 0 && emscripten_get_now() - a.behind_since > kBehindMs);
}

void deliver(App& a, const HeldInput& in) {
    switch (in.kind) {
        case 0: a.session->press(in.x, in.y); break;
        case 1: a.session->release(in.x, in.y); break;
        case 2: a.session->move(in.x, in.y); break;
        case 3: a.session->back(); break;
        default: break;
    }
}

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
    a.held.clear();
    a.behind_since = -1;
    a.reads_screen = false;
    sw::SessionOptions o;
    o.data_dir = data_dir;
    o.pictures_dir = pictures_dir;
    o.pack_path = pack;
    o.seed = std::strtoull(seed, nullptr, 10);
    o.record_frames = a.compositor != nullptr;
    auto host = std::make_unique<sw::WebPlatform>(data_dir, pictures_dir, scratch_dir);
    a.platform = host.get();
    a.session = std::make_unique<sw::Session>(o, std::move(host), &a.audio);
    a.session->renderer().hold_frames(!a.frames_in);
    // Saved and shared designs are drawn by the GPU from the dense art, as sharp as
    // the screen shows them (on a 1x screen, by the software as before).
    if (sw::FrameRecorder* frames = a.session->frames(); frames && a.compositor) {
        frames->set_dense_images([&a](const sw::ImageCalls& image) -> std::optional<sw::Pixmap> {
            if (!a.compositor || !a.session || !a.session->frames()) return std::nullopt;
            return a.compositor->draw_image(image, *a.session->frames(), a.session->assets());
        });
        frames->set_on_read_screen([&a] {
            a.reads_screen = true;
            if (!a.frames_in) sw_js_frames_wanted(1);
        });
    }
    a.session->start();
    return a.session->art_loaded() ? 1 : 0;
}

// One game frame; 1 once the game has ended (the player chose to quit).
EMSCRIPTEN_KEEPALIVE int sw_web_step() {
    App& a = app();
    if (!a.session) return 1;
    if (standing_still(a)) return 0;
    for (; !a.held.empty(); a.held.pop_front()) deliver(a, a.held.front());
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
    if (sw::FrameRecorder* frames = a.session->frames()) frames->sync();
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

// From now on the canvas (a CSS selector) is drawn by the GPU compositor through
// WebGL2, before sw_web_start; 0 if the browser has no WebGL2 for it, and the page
// then shows the software frame.
EMSCRIPTEN_KEEPALIVE int sw_web_gl_start(const char* canvas) {
    App& a = app();
    EmscriptenWebGLContextAttributes at;
    emscripten_webgl_init_context_attributes(&at);
    at.majorVersion = 2;
    at.minorVersion = 0;
    at.alpha = false;
    at.depth = false;
    at.stencil = false;
    at.antialias = false;
    at.premultipliedAlpha = true;
    sw_js_adopt_canvas(canvas);
    a.gl = emscripten_webgl_create_context(canvas, &at);
    if (a.gl <= 0 || emscripten_webgl_make_context_current(a.gl) != EMSCRIPTEN_RESULT_SUCCESS) return 0;
    a.api.link();
    auto compositor = std::make_unique<sw::GlCompositor>(a.api);
    std::string why;
    if (!compositor->init(why)) {
        std::fprintf(stderr, "screen: drawing the software frame, the GPU compositor cannot start: %s\n", why.c_str());
        return 0;
    }
    a.compositor = std::move(compositor);
    return 1;
}

// Draws the last frame at the canvas's backing size, w x h device pixels, with the
// game's 480 x 800 screen at (gx, gy), gw device pixels wide, as the page placed it,
// and the room's backdrop in the bars around it; with `read` it then
// returns those pixels as opaque RGBA rows from the top (for tests). Null, with
// nothing drawn, while the dense art lacks a frame the 1x art cannot yet stand in
// for; without `read`, not null once drawn.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* sw_web_gl_present(int w, int h, int gx, int gy, int gw, int read) {
    App& a = app();
    sw::FrameRecorder* frames = a.session ? a.session->frames() : nullptr;
    if (!a.compositor || !frames || w <= 0 || h <= 0 || gw <= 0) return nullptr;
    sw::GameArea area;
    area.fb_w = w;
    area.fb_h = h;
    area.x = gx;
    area.y = gy;
    area.scale = double(gw) / sw::kRoomWidth;
    if (a.art) a.art->next_frame();
    const bool drawn = a.compositor->draw(*frames, a.session->assets(), area);
    if (drawn) a.behind_since = -1;
    else if (a.behind_since < 0) a.behind_since = emscripten_get_now();
    if (!drawn) return nullptr;
    if (!read) return reinterpret_cast<const std::uint8_t*>(&a.frames_in);
    const sw::Pixmap shown = a.compositor->read(0, 0, w, h, h);
    a.rgba.resize(shown.px.size());
    for (size_t i = 0; i < shown.px.size(); ++i) {
        const std::uint32_t p = shown.px[i];
        a.rgba[i] = 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
    }
    return reinterpret_cast<const std::uint8_t*>(a.rgba.data());
}

// Whether a game shown smaller than its art is scaled down bicubic (the page turns
// it off on a software rasteriser, where the extra passes cost the CPU).
EMSCRIPTEN_KEEPALIVE void sw_web_gl_bicubic(int on) {
    if (app().compositor) app().compositor->set_scale_down_bicubic(on != 0);
}

// From now on the GPU compositor draws sprites from the page's dense art of
// `density` (2 or 3), which the page decodes as the game asks for its frames; 0
// without the GPU compositor.
EMSCRIPTEN_KEEPALIVE int sw_web_art_start(int density) {
    App& a = app();
    if (!a.compositor || density < 2 || density > 3) return 0;
    if (!a.art || a.art->density() != density) {
        a.compositor->set_art_source(nullptr);
        a.art = std::make_unique<sw::WebArt>(a.api, density);
        a.art->set_softer_allowed(a.frames_in);
        a.compositor->set_art_source(a.art.get());
    }
    return 1;
}

// The page holds the 1x art's frames back (the pack's index and fonts are in; its
// frames are not): from before sw_web_start until sw_web_frames_in.
EMSCRIPTEN_KEEPALIVE void sw_web_frames_later() {
    App& a = app();
    a.frames_in = false;
    if (a.art) a.art->set_softer_allowed(false);
}

EMSCRIPTEN_KEEPALIVE void sw_web_frames_in() {
    App& a = app();
    a.frames_in = true;
    if (a.session) a.session->renderer().hold_frames(false);
    if (a.art) a.art->set_softer_allowed(true);
    // What waited reaches the game before its next step.
}

// The dense art's fonts have come, as a pack of fonts alone at `path` (which the page
// may remove after), or (an empty path) cannot: the game's text is then drawn from
// the 1x fonts, scaled. 1 if they were read.
EMSCRIPTEN_KEEPALIVE int sw_web_fonts(const char* path) {
    App& a = app();
    if (!a.art) return 0;
    if (*path && a.art->fonts_in(path)) return 1;
    a.art->fonts_failed();
    return 0;
}

// The page has filled the texture of a frame it was asked for, or cannot.
EMSCRIPTEN_KEEPALIVE void sw_web_art_ready(int sprite, int frame, int ox, int oy, int w, int h, int opaque) {
    if (app().art) app().art->ready(sprite, frame, ox, oy, w, h, opaque != 0);
}

EMSCRIPTEN_KEEPALIVE void sw_web_art_failed(int sprite, int frame) {
    App& a = app();
    if (a.art) a.art->failed(sprite, frame);
    // The 1x art stands in for a frame the dense art cannot give, once it is here.
    if (!a.frames_in) sw_js_frames_wanted(1);
}

// Frames of the dense art asked for and not yet there, its fonts counting as one (for tests).
EMSCRIPTEN_KEEPALIVE int sw_web_art_waiting() { return app().art ? app().art->waiting() : -1; }

// The pointer in room coordinates (0 press, 1 release, 2 move) and the back key (3).
EMSCRIPTEN_KEEPALIVE void sw_web_input(int kind, double x, double y) {
    App& a = app();
    if (!a.session) return;
    // A touch while the game waits for them asks again, in case they could not come.
    if (!a.frames_in) sw_js_frames_wanted(standing_still(a) ? 1 : 0);
    if (standing_still(a) || !a.held.empty()) {
        a.held.push_back(HeldInput{kind, x, y});
        return;
    }
    deliver(a, HeldInput{kind, x, y});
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
