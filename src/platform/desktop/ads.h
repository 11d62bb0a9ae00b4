// The labelled test ads in the desktop's window, so the game's ad placement can be
// seen and played through without serving any real advert: the test banner drawn at
// its place in the window, and a full-window test interstitial with a close button.
//
// For trying the overlays out, SILKWARD_TEST_INTERSTITIAL=1 shows an interstitial
// three seconds after the start, and SILKWARD_TEST_BANNER=1 puts the banner at the
// top right of the display 100 frames in, as the game's ad placement does, should
// the game not have added one by then.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>

#include "../labelled_ads.h"
#include "overlay_kit.h"

namespace sw {

class DesktopAds final : public LabelledAds {
public:
    static constexpr int kTestShowFrame = 180, kTestBannerFrame = 100;

    DesktopAds(Outbox& out, DebugLog& log, CallLog& calls, desktop::OverlayKit& kit);

    // One game frame: loads finish, and the test ads come, on their frames.
    void frame() override;
    // The window side: drawing over the game, and input in window pixels (true = taken).
    void draw(SDL_Renderer* r, int w, int h);
    bool handle(const SDL_Event& e);
    // Changes whenever what draw() shows changes.
    std::uint64_t look() const;

    SDL_Rect banner_rect() const { return {banner_x(), banner_y(), kBannerWidth, kBannerHeight}; }
    SDL_Rect close_button(int w, int h) const;
    // The display's size in pixels (the window's), for the interstitial's size.
    std::function<void(int& w, int& h)> display_size;

private:
    void interstitial_changed() override { close_pressed_ = false; }
    void screen_size(int& w, int& h) override;

    desktop::OverlayKit& kit_;
    bool close_pressed_ = false, banner_pressed_ = false;
    long frames_ = 0;
    long test_show_at_ = -1, test_banner_at_ = -1;
    int w_ = 0, h_ = 0;
};

}  // namespace sw
