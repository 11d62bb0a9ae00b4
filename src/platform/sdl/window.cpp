#include "window.h"

#include <SDL.h>

#include <cstdio>

namespace sw {

Window::~Window() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (window_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::open(const char* title) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kRoomWidth, kRoomHeight,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) return false;
    SDL_RenderSetLogicalSize(renderer_, kRoomWidth, kRoomHeight);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kRoomWidth,
                                 kRoomHeight);
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    return texture_ != nullptr;
}

void Window::toggle_fullscreen() {
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::output_size(int& w, int& h) const { SDL_GetRendererOutputSize(renderer_, &w, &h); }

bool Window::pump(const std::function<void(const InputEvent&)>& sink) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) return false;
        if (intercept && intercept(e)) continue;
        switch (e.type) {
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F11 ||
                    (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))
                    toggle_fullscreen();
                else if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                         e.key.keysym.sym == SDLK_AC_BACK)
                    sink({InputEvent::Kind::Back, 0, 0});
                break;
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
            default:
                break;
        }
    }
    return true;
}

void Window::present(const Pixmap& screen) {
    SDL_UpdateTexture(texture_, nullptr, screen.px.data(), screen.w * 4);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    if (overlay) {
        // Overlays draw in window pixels, over the letterbox too.
        SDL_RenderSetLogicalSize(renderer_, 0, 0);
        int w = 0, h = 0;
        output_size(w, h);
        SDL_RenderSetViewport(renderer_, nullptr);
        overlay(renderer_, w, h);
        SDL_RenderSetLogicalSize(renderer_, kRoomWidth, kRoomHeight);
    }
    SDL_RenderPresent(renderer_);
}

}  // namespace sw
