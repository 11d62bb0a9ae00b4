// The desktop window: shows the game's screen image letterboxed and scaled,
// turns the mouse (and touches, which SDL reports as the mouse) into the game's
// pointer in room coordinates, the mouse wheel into the game's wheel, and Escape,
// Backspace and the Android back key into the back key. F11 or Alt+Enter toggles
// fullscreen; M is handed to whoever mutes the sound.
//
// It opens only on a real display: SDL's off-screen and dummy drivers count as no
// display unless SDL_VIDEODRIVER names them. Where the only OpenGL is a software
// rasteriser (no GPU, or an X server without one), it draws with SDL's own software
// renderer straight into the window, which costs a fraction of the same work done
// through a software GL. With a GPU the game's own GPU compositor draws it at the
// window's drawable size (OpenGL ES 3, else 3.3 core), the game as large as fits and
// its backdrop, dimmed, in the bars beside it; where no such context can be made it
// says so and draws as without a GPU. SILKWARD_RENDERER=software, gl (the game's
// compositor, even on a software GL) or gpu (SDL's renderer on the GPU) overrides
// the choice.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../engine/engine.h"
#include "../render/pixmap.h"
#include "scale.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace sw {

class Assets;
class FrameRecorder;

// Where a window stands when it is not fullscreen, and whether it is fullscreen.
struct WindowPlacement {
    int x = 0, y = 0;  // the top-left corner of its frame, in screen pixels
    int w = 0, h = 0;  // the inside of the window; 0 when no size is known
    bool placed = false;  // x and y are known
    bool fullscreen = false;
};

struct ScreenRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The window to open on a display whose usable area (without panels) is `usable`:
// the remembered one when there is one, shrunk to fit and moved back on screen if
// need be; else 85 % of the usable height in the game's 3:5 shape, centred, from a
// laptop to a 4K display. Either way the title bar has room above the window.
inline constexpr int kFrameAllowance = 48;
WindowPlacement fit_window(const ScreenRect& usable, const WindowPlacement& remembered);

// Whether an OpenGL renderer's name is one of Mesa's software rasterisers.
bool software_rasteriser(const std::string& gl_renderer);

class Window {
public:
    struct Options {
        std::string title = "Silkward Studio";
        WindowPlacement placement;  // remembered from the last run
    };

    ~Window();
    // False if no window can be opened on a real display; `error` then says why, in
    // a few words for one line. The window is made hidden; show() puts it on screen.
    bool open(const Options& options, std::string& error);
    void show();
    // Brings the window to the front, restored if it was minimised.
    void raise();
    // Handles pending events; input goes to `sink`. False once the window is closed.
    bool pump(const std::function<void(const InputEvent&)>& sink);
    // Sleeps until an event arrives or `ms` milliseconds pass.
    void wait_event(int ms);
    // Shows the screen image with the overlays over it. Nothing is drawn when neither
    // the picture nor the overlays changed and no window event asked for a redraw;
    // the result says whether it presented.
    bool present(const Pixmap& screen);
    // The next present draws even if nothing changed.
    void redraw() { dirty_ = true; }
    // Whether the GPU compositor draws the window; the game then keeps its frames'
    // drawing calls, and this present shows the last one kept, drawn anew at the
    // window's size, with the overlays over it.
    bool uses_gl() const { return gl_ != nullptr; }
    // What draws the window and why, for the debug log; empty when nothing is to say.
    const std::string& drawn_by() const { return drawn_by_; }
    bool present(FrameRecorder& frames, const Assets& assets);

    // On screen: neither minimised nor hidden.
    bool visible() const;
    // Has the keyboard; true until the window first loses it.
    bool focused() const { return focused_; }
    WindowPlacement placement() const;
    // "software", or the name of SDL's accelerated renderer ("opengl", ...).
    const std::string& renderer_name() const { return renderer_name_; }
    long presents() const { return presents_; }

    SDL_Renderer* renderer() { return renderer_; }
    // Things the desktop services draw over the game, in window pixels, and the
    // events they take before the game sees them (true = taken). `overlay_look`
    // changes whenever what the overlays draw changes.
    std::function<void(SDL_Renderer*, int w, int h)> overlay;
    std::function<std::uint64_t()> overlay_look;
    std::function<bool(const SDL_Event&)> intercept;
    // The M key (mute and unmute).
    std::function<void()> on_mute_key;
    // The size of the window in pixels.
    void output_size(int& w, int& h) const;
    // The size of the display the window is on, in its pixels: the most a window
    // there can show, fullscreen.
    void display_size(int& w, int& h) const;

private:
    bool create(const Options& options, bool software, std::string& error);
    // The window itself, placed as remembered, with SDL window flags of the caller's.
    bool create_window(const Options& options, std::uint32_t flags, std::string& error);
    // The window with an OpenGL context and the GPU compositor in it; false with why.
    bool create_gl(const Options& options, bool any_gl, std::string& why);
    void destroy_gl();
    // Window coordinates of the pointer to the game's, through the letterbox.
    void to_room(SDL_Event& e) const;
    void destroy();
    void toggle_fullscreen();
    void remember_windowed();
    void set_icon();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    // The software path scales the picture itself into a texture of the shown size.
    SDL_Texture* scaled_ = nullptr;
    int scaled_w_ = 0, scaled_h_ = 0;
    Scaler scaler_;
    bool software_ = false;
    bool video_ = false;
    std::string renderer_name_;
    bool focused_ = true;
    bool dirty_ = true;
    std::uint64_t last_look_ = 0;
    std::vector<std::uint32_t> shown_;  // the picture last uploaded
    WindowPlacement windowed_;          // the last size and place out of fullscreen
    long presents_ = 0;
    std::string drawn_by_;
    struct Gl;
    struct GlGone {
        void operator()(Gl* gl) const;
    };
    std::unique_ptr<Gl, GlGone> gl_;
};

}  // namespace sw
