/*
 * Opens the desktop window, feeds its input to the game and puts the game's picture on screen.
 * open() tries the GPU compositor first where it is wanted, then SDL's renderer, calling destroy()
 * between attempts so that each starts from nothing. After that pump() and present() work together
 * through dirty_: window events set it, and present() skips drawing when it is clear and neither
 * picture nor overlays changed. The windowed size and place are tracked apart from fullscreen, so
 * that placement() can report both.
 */
#include "window.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#if __has_include(<silkward/window_icon.h>)
#include <silkward/window_icon.h>
#define SILKWARD_HAS_ICON 1
#endif

namespace sw {

// A case-sensitive search for a part of the name. An empty name, as gl_renderer_of() gives for a
// renderer that is not OpenGL, matches nothing.
bool software_rasteriser(const std::string& gl) {
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SWR"})
        if (gl.find(soft) != std::string::npos) return true;
    return false;
}

// Settles the size first and the place last, since both the visibility test and the centring
// depend on the final size.
WindowPlacement fit_window(const ScreenRect& usable, const WindowPlacement& remembered) {
    WindowPlacement p = remembered;
    // With no usable area known there is nothing to fit into, so the remembered placement stands,
    // given the room's own size if it has none.
    if (usable.w <= 0 || usable.h <= 0) {
        if (p.w <= 0 || p.h <= 0) p.w = kRoomWidth, p.h = kRoomHeight;
        return p;
    }
    // The window's size is its inside; the title bar and borders come on top of it, so
    // what stays of the usable height is left to them (window managers draw title bars
    // of 20 to 40 pixels, and twice that on a display scaled by two).
    const int frame = std::max(kFrameAllowance, usable.h / 16);
    auto shape = [&](int most_w, int most_h) {
        p.h = most_h;
        // Adding half the divisor rounds to the nearest pixel. In a 3:5 shape a height of 884
        // gives 530.4, so 530. If that is too wide, the width decides and the height follows from
        // it.
        p.w = (p.h * kRoomWidth + kRoomHeight / 2) / kRoomHeight;
        if (p.w > most_w) {
            p.w = most_w;
            p.h = p.w * kRoomHeight / kRoomWidth;
        }
    };
    if (p.w <= 0 || p.h <= 0) {
        // On 1920 x 1040 this allows 884 high, the lesser of 884 and 975. The frame's share
        // becomes the tighter limit only on heights under 320.
        shape(usable.w * 9 / 10, std::min(usable.h * 85 / 100, usable.h - frame));
        p.placed = false;
    }
    // A remembered size that no longer fits (a smaller display, or a new title bar)
    // keeps its shape and shrinks until it does.
    if (p.w > usable.w || p.h > usable.h - frame) {
        // One factor for both sides keeps the shape. 600 x 1000 on a usable 1920 x 800 has 750 of
        // height to fit in, so it shrinks by 0.75 to 450 x 750.
        const double s = std::min(double(usable.w) / p.w, double(usable.h - frame) / p.h);
        p.w = std::max(1, int(p.w * s));
        p.h = std::max(1, int(p.h * s));
    }
    // Applied after the shrinking, so on a very small display these minimums win over the fit.
    p.w = std::max(p.w, 120);
    p.h = std::max(p.h, 200);
    // A place that would leave less than a good handful of the window on this
    // display (a display since unplugged) is forgotten.
    const int seen_w = std::min(p.x + p.w, usable.x + usable.w) - std::max(p.x, usable.x);
    const int seen_h = std::min(p.y + p.h, usable.y + usable.h) - std::max(p.y, usable.y);
    // The overlaps are negative when window and display lie apart. On a display spanning 0 to
    // 1920, a window at x = 1850 shows 70 pixels, fewer than 96, and is centred again.
    if (p.placed && (seen_w < std::min(p.w, 96) || seen_h < std::min(p.h, 96))) p.placed = false;
    if (!p.placed) {
        p.x = usable.x + (usable.w - p.w) / 2;
        // Centred, the margins above and below are each wider than a title bar, whether
        // the window manager puts the title bar above the given place or at it.
        p.y = usable.y + (usable.h - p.h) / 2;
    }
    return p;
}

namespace {

// Whether this machine has a GPU the window could use at all.
bool has_gpu_device() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = e.path().filename().string();
        // A device node this user may not read and write does not count, as no driver could draw
        // through it.
        if ((name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) && access(e.path().c_str(), R_OK | W_OK) == 0)
            return true;
    }
    return false;
}

// The name of the OpenGL implementation behind an SDL renderer, "" if it is not GL.
std::string gl_renderer_of(SDL_Renderer* r) {
    SDL_RendererInfo info;
    // The first six letters also match SDL's OpenGL ES renderers, opengles and opengles2.
    if (SDL_GetRendererInfo(r, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return "";
    using GetString = const unsigned char* (*)(unsigned);
    // Looked up through SDL, so the program need not link against OpenGL. glGetString answers for
    // the current context, which is why open() asks right after the renderer is made.
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* s = get ? get(0x1F01 /* GL_RENDERER */) : nullptr;
    return s ? reinterpret_cast<const char*>(s) : "";
}

std::string no_display(const char* why) {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    if ((!x || !*x) && (!wl || !*wl)) return "no display to open a window on (DISPLAY is not set)";
    // When both variables are set, the message names DISPLAY.
    std::string where = x && *x ? std::string("DISPLAY=") + x : std::string("WAYLAND_DISPLAY=") + wl;
    return "no display to open a window on (" + where + " does not answer" + (why && *why ? std::string(": ") + why : "") +
           ")";
}

}  // namespace

Window::~Window() {
    // The window goes before the video subsystem it belongs to.
    destroy();
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Takes things down in order of dependence: textures, then their renderer, then the window.
// Clearing the pointers lets open() build again afterwards and lets the destructor call this a
// second time.
void Window::destroy() {
    destroy_gl();
    if (scaled_) SDL_DestroyTexture(scaled_);
    scaled_ = nullptr;
    scaled_w_ = scaled_h_ = 0;
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
}

bool Window::open(const Options& o, std::string& error) {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!(asked && *asked)) {
        // Only the displays the session names are tried, so that a missing one is one
        // plain line rather than every driver's complaint.
        const char* x = std::getenv("DISPLAY");
        const char* wl = std::getenv("WAYLAND_DISPLAY");
        if ((!x || !*x) && (!wl || !*wl)) {
            error = no_display(nullptr);
            return false;
        }
        // With X alone named, SDL is kept to X11; when Wayland is named as well, the choice is
        // left to SDL.
        if (!wl || !*wl) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = no_display(SDL_GetError());
        return false;
    }
    // Set before the checks that follow, so that the destructor shuts video down even when open()
    // returns false.
    video_ = true;
    // Without a display SDL falls back on drivers that draw nowhere; a window there
    // would play to no one, for ever.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool nowhere = driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy") ||
                                    !std::strcmp(driver, "evdev"));
    // Such a driver is accepted when SDL_VIDEODRIVER was set, since it was then asked for.
    if (nowhere && !(asked && *asked)) {
        error = no_display(nullptr);
        return false;
    }
    const char* choice = std::getenv("SILKWARD_RENDERER");
    const std::string want = choice ? choice : "";
    if (want == "gl" || (want.empty() && has_gpu_device())) {
        std::string why;
        if (create_gl(o, want == "gl", why)) return true;
        drawn_by_ = "window: not drawing with the GPU compositor (" + why + "); drawing in software";
        // Clears whatever the failed attempt left, because create() makes a window of its own.
        destroy();
    }
    // Asking for gl gets here only after the compositor failed, and ends in software. gpu never
    // starts in software; otherwise the presence of a GPU device decides.
    bool software = want == "software" || want == "gl" || (want != "gpu" && !has_gpu_device());
    if (!create(o, software, error)) return false;
    // The OpenGL implementation can be named only once a renderer exists, so the accelerated one
    // is made first and replaced if it turns out to be a software rasteriser. Asking for gpu skips
    // this test.
    if (!software && want != "gpu" && software_rasteriser(gl_renderer_of(renderer_))) {
        destroy();
        if (!create(o, true, error)) return false;
    }
    return true;
}

void Window::show() {
    SDL_ShowWindow(window_);
    dirty_ = true;
}

void Window::raise() {
    SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
    dirty_ = true;
}

bool Window::create_window(const Options& o, std::uint32_t extra_flags, std::string& error) {
    SDL_Rect usable{0, 0, 0, 0};
    // If both calls fail the rectangle stays zero, which fit_window() takes as no known display.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    const WindowPlacement p = fit_window({usable.x, usable.y, usable.w, usable.h}, o.placement);
    // High-DPI output means the drawable can have more pixels than the window's size says, so
    // drawing must go by output_size().
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN | extra_flags;
    if (p.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(o.title.c_str(), p.x, p.y, p.w, p.h, flags);
    if (!window_) {
        error = no_display(SDL_GetError());
        return false;
    }
    // Recorded at once, because remember_windowed() ignores a window that is hidden or fullscreen,
    // and placement() must have an answer before the first move.
    windowed_ = p;
    windowed_.placed = true;
    windowed_.fullscreen = false;
    set_icon();
    return true;
}

bool Window::create(const Options& o, bool software, std::string& error) {
    // Hints come before the window, renderer and texture, as SDL reads them when it creates those.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // With "0" SDL puts the software picture straight into the window instead of passing it
    // through a GPU texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, software ? "0" : "1");
    if (!create_window(o, 0, error)) return false;
    renderer_ = software ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE)
                         : SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Any renderer is better than none. What came back may differ from what was asked for, so
    // software_ is read from its flags below.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer_, &info);
    software_ = info.flags & SDL_RENDERER_SOFTWARE;
    renderer_name_ = software_ ? "software" : info.name;
    // This also makes SDL report mouse positions in room coordinates, which pump() passes on as
    // they are.
    SDL_RenderSetLogicalSize(renderer_, kRoomWidth, kRoomHeight);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kRoomWidth,
                                 kRoomHeight);
    if (!texture_) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return false;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    // The new texture holds nothing yet; an empty copy makes present() upload the whole picture.
    shown_.clear();
    dirty_ = true;
    return true;
}

void Window::set_icon() {
#ifdef SILKWARD_HAS_ICON
    // The surface borrows the icon's pixels rather than copying them, so freeing it leaves the
    // array alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(kWindowIcon), kWindowIconSize,
                                                        kWindowIconSize, 32, kWindowIconSize * 4,
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    SDL_SetWindowIcon(window_, s);
    SDL_FreeSurface(s);
#endif
}

bool Window::visible() const {
    return window_ && !(SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
}

void Window::remember_windowed() {
    const Uint32 f = SDL_GetWindowFlags(window_);
    // In these states the size and place are not those of the normal window, so the last good ones
    // are kept.
    if (f & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED |
             SDL_WINDOW_HIDDEN))
        return;
    int x = 0, y = 0, top = 0, left = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    // SDL gives the position of the window's inside, while the placement holds the frame's corner.
    // An inside at y = 130 under a 30-pixel title bar is stored as 100.
    windowed_.x = x - left;
    windowed_.y = y - top;
    windowed_.placed = true;
}

WindowPlacement Window::placement() const {
    WindowPlacement p = windowed_;
    // The desktop fullscreen flag is made of more than one bit, one of them shared with plain
    // fullscreen, so the whole mask is compared.
    p.fullscreen = window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    return p;
}

void Window::toggle_fullscreen() {
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Taken before the switch, while the window still has its own size.
    if (!full) remember_windowed();
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    dirty_ = true;
}

void Window::output_size(int& w, int& h) const {
    if (gl_) SDL_GL_GetDrawableSize(window_, &w, &h);
    else SDL_GetRendererOutputSize(renderer_, &w, &h);
}

// With no event to fill in, SDL leaves the one that arrived in the queue for pump() to handle.
void Window::wait_event(int ms) { SDL_WaitEventTimeout(nullptr, ms); }

bool Window::pump(const std::function<void(const InputEvent&)>& sink) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Returns at once; events behind the quit stay in the queue.
        if (e.type == SDL_QUIT) return false;
        if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
                case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
                case SDL_WINDOWEVENT_MOVED:
                case SDL_WINDOWEVENT_SIZE_CHANGED: remember_windowed(); break;
                default: break;
            }
            dirty_ = true;
            continue;
        }
        // Converted before intercept sees it, so that pointer positions are in room coordinates
        // with the compositor too, as SDL already makes them for its own renderer.
        if (gl_) to_room(e);
        if (intercept && intercept(e)) continue;
        switch (e.type) {
            case SDL_KEYDOWN: {
                // Holding a key down acts once, so fullscreen and mute do not flicker back and
                // forth.
                if (e.key.repeat) break;
                const SDL_Keycode k = e.key.keysym.sym;
                const Uint16 mod = e.key.keysym.mod;
                if (k == SDLK_F11 || (k == SDLK_RETURN && (mod & KMOD_ALT))) toggle_fullscreen();
                else if (k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK) sink({InputEvent::Kind::Back, 0, 0});
                else if (k == SDLK_m && !(mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) && on_mute_key) on_mute_key();
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT)
                    sink({InputEvent::Kind::Press, double(e.button.x), double(e.button.y)});
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    sink({InputEvent::Kind::Release, double(e.button.x), double(e.button.y)});
                break;
            case SDL_MOUSEMOTION:
                sink({InputEvent::Kind::Move, double(e.motion.x), double(e.motion.y)});
                break;
            case SDL_MOUSEWHEEL: {
                // Systems with reversed scrolling report flipped values; the sign turns them back
                // to one direction.
                const double flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
                if (e.wheel.x != 0 || e.wheel.y != 0)
                    sink({InputEvent::Kind::Wheel, flip * e.wheel.x, flip * e.wheel.y});
                break;
            }
            default:
                break;
        }
    }
    return true;
}

bool Window::present(const Pixmap& screen) {
    if (!renderer_ || screen.w != kRoomWidth || screen.h != kRoomHeight) return false;
    // Without overlay_look the value stays 0, and a change in the overlays then needs redraw() to
    // be shown.
    const std::uint64_t look = overlay_look ? overlay_look() : 0;
    // Only the rows that changed since the last picture are uploaded, and a picture
    // that did not change at all is not drawn again.
    const size_t row_bytes = size_t(screen.w) * 4;
    // The changed rows run from first to last, both included, and -1 means none. If rows 40 and 90
    // differ, 40 to 90 are uploaded, with the unchanged ones between them.
    int first = -1, last = -1;
    if (shown_.size() != screen.px.size()) {
        shown_.assign(screen.px.size(), 0);
        first = 0;
        last = screen.h - 1;
    } else {
        for (int y = 0; y < screen.h && first < 0; ++y)
            if (std::memcmp(screen.row(y), shown_.data() + size_t(y) * screen.w, row_bytes) != 0) first = y;
        // Scanning up from the bottom ends at row first at the latest, since that row is known to
        // differ.
        for (int y = screen.h - 1; y >= first && first >= 0 && last < 0; --y)
            if (std::memcmp(screen.row(y), shown_.data() + size_t(y) * screen.w, row_bytes) != 0) last = y;
    }
    if (first < 0 && look == last_look_ && !dirty_) return false;
    if (first >= 0) {
        const SDL_Rect rows{0, first, screen.w, last - first + 1};
        std::memcpy(shown_.data() + size_t(first) * screen.w, screen.row(first), row_bytes * size_t(rows.h));
    }
    int w = 0, h = 0;
    output_size(w, h);
    const double s = std::min(double(w) / kRoomWidth, double(h) / kRoomHeight);
    // The smaller ratio makes the whole picture fit. A 3:5 picture in an 800 x 1000 output is
    // shown at 600 x 1000, leaving bars of 100 on either side.
    const int dw = std::max(1, int(std::lround(kRoomWidth * s))), dh = std::max(1, int(std::lround(kRoomHeight * s)));
    const bool self_scaled = software_ && (dw != kRoomWidth || dh != kRoomHeight);
    SDL_Texture* shown = texture_;
    if (self_scaled) {
        if (!scaled_ || scaled_w_ != dw || scaled_h_ != dh) {
            if (scaled_) SDL_DestroyTexture(scaled_);
            scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, dw, dh);
            scaled_w_ = dw, scaled_h_ = dh;
            if (scaled_) SDL_SetTextureBlendMode(scaled_, SDL_BLENDMODE_NONE);
            // A new texture is empty, so all rows are scaled even when the picture itself did not
            // change.
            first = 0;
            last = screen.h - 1;
        }
        void* pixels = nullptr;
        int pitch = 0;
        if (first >= 0 && scaled_ && SDL_LockTexture(scaled_, nullptr, &pixels, &pitch) == 0) {
            int a = 0, b = 0;
            // SDL counts the pitch in bytes and the scaler in 32-bit words. The scaler works out
            // which output rows the changed source rows reach, so the texture is locked whole.
            scaler_.scale(screen, first, last, static_cast<std::uint32_t*>(pixels), pitch / 4, dw, dh, a, b);
            SDL_UnlockTexture(scaled_);
        }
        shown = scaled_;
    } else if (first >= 0) {
        const SDL_Rect rows{0, first, screen.w, last - first + 1};
        SDL_UpdateTexture(texture_, &rows, screen.row(first), int(row_bytes));
    }
    // The picture (scaled here or by the GPU), then the overlays, which draw in window
    // pixels, over the letterbox too.
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // The whole output is cleared, as its contents are undefined after a present and the bars are
    // not covered by the picture.
    SDL_RenderClear(renderer_);
    const SDL_Rect where{(w - dw) / 2, (h - dh) / 2, dw, dh};
    SDL_RenderCopy(renderer_, shown, nullptr, &where);
    if (overlay) overlay(renderer_, w, h);
    // Put back after the overlays because SDL's conversion of mouse positions depends on it.
    SDL_RenderSetLogicalSize(renderer_, kRoomWidth, kRoomHeight);
    SDL_RenderPresent(renderer_);
    // look was read before the overlays drew, so a change they make while drawing shows up as a
    // difference next time.
    last_look_ = look;
    dirty_ = false;
    ++presents_;
    return true;
}

}  // namespace sw
