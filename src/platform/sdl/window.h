// The desktop window: shows the game's screen image letterboxed and scaled,
// turns the mouse (and touches, which SDL reports as the mouse) into the game's
// pointer in room coordinates, and Escape, Backspace and the Android back key into
// the back key. F11 or Alt+Enter toggles fullscreen.
#pragma once
#include <functional>

#include "../../engine/engine.h"
#include "../render/pixmap.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace sw {

class Window {
public:
    ~Window();
    // False if no window can be opened (no display).
    bool open(const char* title);
    // Handles pending events; input goes to `sink`. False once the window is closed.
    bool pump(const std::function<void(const InputEvent&)>& sink);
    void present(const Pixmap& screen);

    SDL_Renderer* renderer() { return renderer_; }
    // Things the desktop services draw over the game, in window pixels, and the
    // events they take before the game sees them (true = taken).
    std::function<void(SDL_Renderer*, int w, int h)> overlay;
    std::function<bool(const SDL_Event&)> intercept;
    // The size of the window in pixels, and the game's picture within it.
    void output_size(int& w, int& h) const;

private:
    void toggle_fullscreen();
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
};

}  // namespace sw
