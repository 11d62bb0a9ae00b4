// A test ad service, so the game's ad placement can be seen and played through on a
// desktop without serving any real advert: a labelled 320 x 50 test banner drawn at
// its place in the window, and a full-window test interstitial with a close button.
// Loading takes a moment, as it would over a network: the banner reports itself
// loaded half a second after it is added, an interstitial a second after it is
// requested, counted in game frames.
//
// For trying the overlays out, SILKWARD_TEST_INTERSTITIAL=1 shows an interstitial
// three seconds after the start, and SILKWARD_TEST_BANNER=1 puts the banner at the
// top right of the display 100 frames in, as the game's ad placement does, should
// the game not have added one by then.
#pragma once
#include <SDL.h>

#include <functional>
#include <string>

#include "../outbox.h"
#include "../services.h"
#include "overlay_kit.h"

namespace sw {

class DesktopAds final : public Ads {
public:
    static constexpr int kBannerWidth = 320, kBannerHeight = 50;  // display pixels
    static constexpr int kBannerLoadFrames = 30, kInterstitialLoadFrames = 60;
    static constexpr int kTestShowFrame = 180, kTestBannerFrame = 100;

    DesktopAds(desktop::Outbox& out, DebugLog& log, CallLog& calls, desktop::OverlayKit& kit);

    void init(const std::string& unit_id) override;
    void add_banner(const std::string& unit_id, int format) override;
    int banner_width() override;
    int banner_height() override;
    void move_banner(int x, int y) override;
    void load_interstitial() override;
    void show_interstitial() override;

    // One game frame: loads finish, and the test interstitial comes, on their frames.
    void frame();
    // The window side: drawing over the game, and input in window pixels (true = taken).
    void draw(SDL_Renderer* r, int w, int h);
    bool handle(const SDL_Event& e);
    // Changes whenever what draw() shows changes.
    std::uint64_t look() const;

    bool banner_visible() const { return banner_loaded_; }
    SDL_Rect banner_rect() const { return {banner_x_, banner_y_, kBannerWidth, kBannerHeight}; }
    bool interstitial_open() const { return showing_; }
    SDL_Rect close_button(int w, int h) const;
    // The display's size in pixels (the window's), for the interstitial's size.
    std::function<void(int& w, int& h)> display_size;

private:
    void open_interstitial();
    void close_interstitial();
    void post(const std::string& type, int w, int h);

    desktop::Outbox& out_;
    DebugLog& log_;
    CallLog& calls_;
    desktop::OverlayKit& kit_;
    bool started_ = false, banner_added_ = false, banner_loaded_ = false;
    int banner_x_ = 0, banner_y_ = 0;
    int banner_wait_ = -1, interstitial_wait_ = -1;  // frames until a load finishes; -1 none
    bool interstitial_ready_ = false, showing_ = false;
    bool close_pressed_ = false, banner_pressed_ = false;
    long frames_ = 0;
    long test_show_at_ = -1, test_banner_at_ = -1;
    int w_ = 0, h_ = 0;
};

}  // namespace sw
