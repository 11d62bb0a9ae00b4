// Short notices in the window, where a phone would show a passing "toast": where a
// saved design went, what a share put on the clipboard, the sound switched off or
// on. Each lies over the bottom of the game for a few seconds and fades, and never
// takes input. While the game is paused (the window has lost the keyboard) the
// whole window is veiled with a "Paused" card.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>

#include "../services.h"
#include "overlay_kit.h"

namespace sw {

class DesktopNotices {
public:
    static constexpr int kShowFrames = 330, kFadeFrames = 30;

    DesktopNotices(DebugLog& log, CallLog& calls, desktop::OverlayKit& kit) : log_(log), calls_(calls), kit_(kit) {}

    // Shows a notice now, in place of any earlier one.
    void show(const std::string& text);
    void set_paused(bool paused) { paused_ = paused; }
    // One game frame: the notice ages.
    void frame();

    const std::string& text() const { return text_; }  // "" when none is shown
    bool paused() const { return paused_; }

    void draw(SDL_Renderer* r, int w, int h);
    // Changes whenever what draw() shows changes.
    std::uint64_t look() const;

private:
    DebugLog& log_;
    CallLog& calls_;
    desktop::OverlayKit& kit_;
    std::string text_;
    int left_ = 0;  // frames until it is gone
    std::uint64_t serial_ = 0;
    bool paused_ = false;
};

}  // namespace sw
