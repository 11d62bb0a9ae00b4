// The window drawn by the game's GPU compositor: an OpenGL context on the window,
// the frame replayed at the drawable's size, and the desktop's overlays, which draw
// with an SDL renderer, drawn by SDL's software renderer into an image of the
// window's size that lies over the game.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "../gpu/gl_compositor.h"
#include "window.h"

namespace sw {

// What exists only while the window is drawn by OpenGL: the context, what draws in it, the
// overlay's image, and a record of the last frame shown, by which present() decides whether to
// draw again.
struct Window::Gl {
    SDL_GLContext context = nullptr;
    GlApi api;
    std::unique_ptr<GlCompositor> compositor;
    SDL_Surface* overlay_image = nullptr;
    SDL_Renderer* overlay_renderer = nullptr;
    bool overlay_drawn = false;
    DrawList shown;  // the frame on the window now
    bool shown_any = false;
    int w = 0, h = 0;

    ~Gl() {
        compositor.reset();  // its textures go while their context stands
        if (overlay_renderer) SDL_DestroyRenderer(overlay_renderer);
        if (overlay_image) SDL_FreeSurface(overlay_image);
        if (context) SDL_GL_DeleteContext(context);
    }
};

void Window::GlGone::operator()(Gl* gl) const { delete gl; }

bool Window::create_gl(const Options& o, bool any_gl, std::string& why) {
    // OpenGL ES 3 first, as on a phone; a desktop driver without it offers 3.3 core.
    SDL_GL_ResetAttributes();
    // The attributes are read when the window and context are created, so they are set before
    // create_window().
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    if (!create_window(o, SDL_WINDOW_OPENGL, why)) return false;
    // Owns the context from here on, so each early return below releases it.
    std::unique_ptr<Gl, GlGone> gl(new Gl);
    gl->context = SDL_GL_CreateContext(window_);
    gl->api.es = true;
    if (!gl->context) {
        // The major version stays 3 from the first attempt, so with minor 3 this asks for 3.3
        // core.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        gl->context = SDL_GL_CreateContext(window_);
        gl->api.es = false;
    }
    if (!gl->context) return why = std::string("no OpenGL ES 3 or 3.3 context: ") + SDL_GetError(), false;
    const char* missing = nullptr;
    // Needs the new context to be current, which SDL_GL_CreateContext has seen to.
    if (!gl->api.load(SDL_GL_GetProcAddress, missing)) return why = std::string("OpenGL lacks ") + missing, false;
    const char* name = reinterpret_cast<const char*>(gl->api.GetString(GL_RENDERER));
    const std::string gpu = name ? name : "";
    // A software GL costs more than the software compositor's own picture scaled.
    if (!any_gl && software_rasteriser(gpu)) return why = "OpenGL is the software rasteriser " + gpu, false;
    gl->compositor = std::make_unique<GlCompositor>(gl->api);
    if (!gl->compositor->init(why)) return false;
    SDL_GL_SetSwapInterval(1);
    renderer_name_ = std::string("gl ") + (gl->api.es ? "es3" : "core33") + " (" + gpu + ")";
    drawn_by_ = "window: drawing with the GPU compositor on " + gpu;
    // Handed over last: until every step has succeeded, gl_ stays as it was and the caller gets
    // false with the reason in `why`.
    gl_ = std::move(gl);
    // Makes the next present() draw even if the frame is unchanged.
    dirty_ = true;
    return true;
}

void Window::destroy_gl() {
    // GL deletes objects in the current context, so this one is made current before the compositor
    // frees its textures.
    if (gl_) SDL_GL_MakeCurrent(window_, gl_->context);
    gl_.reset();
}

void Window::display_size(int& w, int& h) const {
    SDL_DisplayMode mode;
    const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) != 0) return output_size(w, h);
    // A high-density display's drawable holds more pixels than its mode says.
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    // A window 1000 wide with a drawable 2000 wide gives 2, and a 1440 x 900 mode then counts as
    // 2880 x 1800. Without OpenGL the mode is taken as it is.
    const double ratio = gl_ && ww > 0 ? double(dw) / ww : 1.0;
    w = int(mode.w * ratio);
    h = int(mode.h * ratio);
}

// Rewrites a mouse event's position from window units to game coordinates in place. Other events
// pass unchanged, as do the relative movements of a motion event.
void Window::to_room(SDL_Event& e) const {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    if (ww <= 0 || wh <= 0) return;
    const GameArea a = GameArea::fit(dw, dh);
    auto room = [&](Sint32& x, Sint32& y) {
        // First to drawable pixels, then out of the game area. With a window 800 wide, a drawable
        // of 1600, a.x 100 and scale 2, x = 200 becomes (400 - 100) / 2 = 150. Floor sends a point
        // just left of the area to -1, where a plain cast would give 0.
        x = Sint32(std::floor((x * double(dw) / ww - a.x) / a.scale));
        y = Sint32(std::floor((y * double(dh) / wh - a.y) / a.scale));
    };
    if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) room(e.button.x, e.button.y);
    if (e.type == SDL_MOUSEMOTION) room(e.motion.x, e.motion.y);
}

// Draws and swaps if something visible changed. False means nothing was presented: no OpenGL, an
// empty drawable, or the same picture as before.
bool Window::present(FrameRecorder& frames, const Assets& assets) {
    if (!gl_) return false;
    Gl& gl = *gl_;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w <= 0 || h <= 0) return false;
    // A number that stands for the overlays' state; while it stays equal their image is reused.
    const std::uint64_t look = overlay_look ? overlay_look() : 0;
    const bool resized = w != gl.w || h != gl.h;
    const bool same = gl.shown_any && !resized && frames.last_frame() == gl.shown;
    if (same && look == last_look_ && !dirty_) return false;

    // A new game frame or dirty_ alone does not come in here: the game is drawn again below under
    // the overlay already handed over.
    if (resized || look != last_look_ || !gl.overlay_drawn) {
        // The overlays draw in window pixels onto a clear image; only the part they
        // cover is handed to the GPU.
        if (resized || !gl.overlay_image) {
            // The renderer draws into the surface, so it goes first.
            if (gl.overlay_renderer) SDL_DestroyRenderer(gl.overlay_renderer);
            if (gl.overlay_image) SDL_FreeSurface(gl.overlay_image);
            gl.overlay_image = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
            gl.overlay_renderer = gl.overlay_image ? SDL_CreateSoftwareRenderer(gl.overlay_image) : nullptr;
        }
        // Stays empty if there is no overlay or it left no pixel, and is handed over even so, in
        // place of the earlier one.
        Pixmap part;
        int left = 0, top = 0;
        if (gl.overlay_renderer && overlay) {
            SDL_FillRect(gl.overlay_image, nullptr, 0);
            overlay(gl.overlay_renderer, w, h);
            // SDL may queue drawing commands; the pixels are complete only after the flush.
            SDL_RenderFlush(gl.overlay_renderer);
            const auto* px = static_cast<const std::uint32_t*>(gl.overlay_image->pixels);
            // Pitch is in bytes and may include padding, so rows are stepped by it rather than by
            // w.
            const int pitch = gl.overlay_image->pitch / 4;
            // Starts as an inside-out box, right at -1 and left at w, so right >= left holds only
            // once a pixel was found.
            int right = -1, bottom = -1;
            left = w, top = h;
            for (int y = 0; y < h; ++y) {
                const std::uint32_t* row = px + size_t(y) * size_t(pitch);
                int x0 = 0;
                while (x0 < w && !row[x0]) ++x0;
                if (x0 == w) continue;
                // Needs no lower bound: the row has a non-zero pixel at x0, where the scan stops
                // at the latest.
                int x1 = w - 1;
                while (!row[x1]) --x1;
                left = std::min(left, x0), right = std::max(right, x1);
                top = std::min(top, y), bottom = y;
            }
            if (right >= left) {
                // Both edges are inclusive: left 10 and right 19 make a part 10 wide.
                part = Pixmap(right - left + 1, bottom - top + 1);
                for (int y = 0; y < part.h; ++y)
                    std::memcpy(part.row(y), px + size_t(top + y) * size_t(pitch) + size_t(left), size_t(part.w) * 4);
            }
        }
        gl.compositor->set_overlay(part, left, top);
        gl.overlay_drawn = true;
    }
    // The game goes first and the overlay over it, both before the swap shows them.
    gl.compositor->draw(frames, assets, GameArea::fit(w, h));
    gl.compositor->draw_overlay(w, h);
    SDL_GL_SwapWindow(window_);
    // Copies the draw list only if it differs from the one kept.
    if (!same) gl.shown = frames.last_frame();
    gl.shown_any = true;
    // Remembered only after a swap, so an early return leaves a change pending for the next call.
    gl.w = w, gl.h = h;
    last_look_ = look;
    dirty_ = false;
    ++presents_;
    return true;
}

}  // namespace sw
