#include "ads.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace sw {

using desktop::Align;
using desktop::inside;
using desktop::Rgba;

using desktop::px;
using desktop::scale_of;

// Each switch counts only when its variable is exactly "1"; it then sets the frame on which
// frame() shows that advert.
DesktopAds::DesktopAds(Outbox& out, DebugLog& log, CallLog& calls, desktop::OverlayKit& kit)
    : LabelledAds(out, log, calls), kit_(kit) {
    if (const char* t = std::getenv("SILKWARD_TEST_INTERSTITIAL"); t && std::strcmp(t, "1") == 0)
        test_show_at_ = kTestShowFrame;
    if (const char* t = std::getenv("SILKWARD_TEST_BANNER"); t && std::strcmp(t, "1") == 0)
        test_banner_at_ = kTestBannerFrame;
}

// Before the window is attached there is no display to measure: a phone's size stands in.
void DesktopAds::screen_size(int& w, int& h) {
    w = 1080;
    h = 1920;
    if (display_size) display_size(w, h);
}

void DesktopAds::frame() {
    // Counted before the tests, which ask for equality: each switch gets a single chance, and an
    // advert already there on that frame is not placed or opened again.
    ++frames_;
    LabelledAds::frame();
    if (frames_ == test_banner_at_ && !banner_added()) {
        log().line("ads: SILKWARD_TEST_BANNER is set");
        int w = 0, h = 0;
        screen_size(w, h);
        // Against the right edge of the display, at the top.
        place_banner(w - kBannerWidth, 0);
    }
    if (frames_ == test_show_at_ && !interstitial_open()) {
        log().line("ads: SILKWARD_TEST_INTERSTITIAL is set");
        open_interstitial();
    }
}

// Both draw and handle take the rectangle from here. At a scale of 1 in a window 400 wide, the
// button runs from x = 340 to 384, with 16 left to the edge.
SDL_Rect DesktopAds::close_button(int w, int h) const {
    const double s = scale_of(w, h);
    const int size = px(44 * s), margin = px(16 * s);
    return {w - margin - size, margin, size, size};
}

void DesktopAds::draw(SDL_Renderer* r, int w, int h) {
    w_ = w;
    h_ = h;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    if (banner_visible() && !interstitial_open()) {
        // The banner is in display pixels, and the window is the display: no scaling.
        const SDL_Rect b = banner_rect();
        SDL_SetRenderDrawColor(r, 218, 220, 224, 255);
        SDL_RenderFillRect(r, &b);
        // The white fill is one pixel smaller on each side, which leaves the grey beneath as a
        // border.
        const SDL_Rect inner{b.x + 1, b.y + 1, b.w - 2, b.h - 2};
        SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
        SDL_RenderFillRect(r, &inner);
        kit_.fill_rounded(r, SDL_Rect{b.x + 8, b.y + 14, 58, 22}, 4, Rgba{246, 196, 69, 255});
        kit_.text(r, "Test Ad", b.x + 37, b.y + 17, 12, Rgba{60, 45, 0, 255}, Align::Centre);
        kit_.text(r, "Test banner", b.x + 74 + (b.w - 74) / 2, b.y + 13, 18, Rgba{32, 33, 36, 255}, Align::Centre);
    }
    if (!interstitial_open()) return;

    const double s = scale_of(w, h);
    SDL_SetRenderDrawColor(r, 244, 238, 247, 255);
    SDL_RenderFillRect(r, nullptr);
    kit_.fill_rounded(r, SDL_Rect{px(16 * s), px(24 * s), px(78 * s), px(28 * s)}, px(5 * s), Rgba{246, 196, 69, 255});
    kit_.text(r, "Test Ad", px(55 * s), px(29 * s), px(15 * s), Rgba{60, 45, 0, 255}, Align::Centre);

    // The advert's picture: a panel shading from rose to violet, with the label on it.
    const int pw = std::min(w - px(48 * s), px(400 * s)), ph = px(440 * s);
    // At a scale of 1 in a 400 by 800 window the panel is 352 wide, not 400, and stands at (24,
    // 140). It sits 40 above the middle to leave room for the two lines of text, which start at y
    // = 616.
    const SDL_Rect panel{(w - pw) / 2, h / 2 - ph / 2 - px(40 * s), pw, ph};
    kit_.shadow(r, panel, px(24 * s), px(12 * s));
    kit_.fill_gradient(r, panel, px(24 * s), Rgba{236, 120, 160, 255}, Rgba{126, 80, 220, 255});
    const int cx = w / 2;
    kit_.fill_circle(r, cx, panel.y + panel.h * 2 / 5, px(64 * s), Rgba{255, 255, 255, 60});
    kit_.fill_circle(r, cx, panel.y + panel.h * 2 / 5, px(40 * s), Rgba{255, 255, 255, 90});
    kit_.text(r, "Test interstitial", cx, panel.y + panel.h * 2 / 3, px(32 * s), Rgba{255, 255, 255, 255},
              Align::Centre);
    const int ty = panel.y + panel.h + px(36 * s);
    kit_.text(r, "A full-screen advert would show here.", cx, ty, px(17 * s), Rgba{72, 66, 80, 255}, Align::Centre);
    kit_.text(r, "Close it with \xC3\x97 to go back to the game.", cx, ty + kit_.line_height(px(17 * s)), px(17 * s),
              Rgba{72, 66, 80, 255}, Align::Centre);

    const SDL_Rect c = close_button(w, h);
    kit_.fill_circle(r, c.x + c.w / 2, c.y + c.h / 2, c.w / 2, Rgba{60, 64, 67, Uint8(close_pressed_ ? 255 : 215)});
    // The sign is placed by its top, so half of what its line height leaves of the button goes
    // above it.
    const int xp = px(30 * s);
    kit_.text(r, "\xC3\x97", c.x + c.w / 2, c.y + (c.h - kit_.line_height(xp)) / 2, xp, Rgba{255, 255, 255, 255},
              Align::Centre);
}

// Packs what can change the picture into one number: four flags in bits 0 to 3, the banner's x in
// bits 16 to 31 and its y in bits 32 to 47. Going through 16 bits first keeps a negative position
// from spreading its sign over the other fields: -1 becomes 65535.
std::uint64_t DesktopAds::look() const {
    return std::uint64_t(banner_visible()) | std::uint64_t(interstitial_open()) << 1 | std::uint64_t(close_pressed_) << 2 |
           std::uint64_t(banner_pressed_) << 3 | std::uint64_t(std::uint16_t(banner_x())) << 16 |
           std::uint64_t(std::uint16_t(banner_y())) << 32;
}

bool DesktopAds::handle(const SDL_Event& e) {
    if (interstitial_open()) {
        // The interstitial covers the game: it takes every key and the pointer.
        const SDL_Rect c = close_button(w_, h_);
        // A third of the button is added on each side, so a near miss still counts: a button 44
        // wide answers over 73, beginning 14 to its left.
        const SDL_Rect hit{c.x - c.w / 3, c.y - c.h / 3, c.w * 5 / 3, c.h * 5 / 3};
        switch (e.type) {
            case SDL_KEYDOWN:
                // F11 is left to the caller even while the advert is open.
                if (e.key.keysym.sym == SDLK_F11) return false;
                // Repeats are ignored, so a key still held down from before does not close the
                // advert.
                if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK ||
                                      e.key.keysym.sym == SDLK_BACKSPACE))
                    close_interstitial();
                return true;
            case SDL_MOUSEBUTTONDOWN:
                // Before a width is known there is no button to hit, and the press is swallowed
                // without arming the close.
                if (e.button.button == SDL_BUTTON_LEFT) close_pressed_ = w_ > 0 && inside(hit, e.button.x, e.button.y);
                return true;
            case SDL_MOUSEBUTTONUP:
                // Closing needs both press and release on the button; sliding off before letting
                // go cancels it.
                if (e.button.button == SDL_BUTTON_LEFT && close_pressed_ && inside(hit, e.button.x, e.button.y))
                    close_interstitial();
                close_pressed_ = false;
                return true;
            case SDL_MOUSEMOTION:
            case SDL_MOUSEWHEEL:
            case SDL_KEYUP:
            case SDL_TEXTINPUT:
            case SDL_TEXTEDITING:
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
            case SDL_MULTIGESTURE:
                return true;
            // Events not named here, such as those of the window or a request to quit, still reach
            // the caller.
            default:
                return false;
        }
    }
    // A press on the banner is the advert's, not the game's; so is its release.
    if (e.type == SDL_MOUSEBUTTONDOWN && banner_visible() && inside(banner_rect(), e.button.x, e.button.y)) {
        banner_pressed_ = true;
        log().line("ads: the test banner was tapped");
        return true;
    }
    // The position is not checked: a press that began on the banner keeps its release from the
    // game even if the pointer has moved away.
    if (e.type == SDL_MOUSEBUTTONUP && banner_pressed_) {
        banner_pressed_ = false;
        return true;
    }
    return false;
}

}  // namespace sw
