// A test ad service in the page, as on the desktop: no real advert is served. A
// labelled 320 x 50 test banner stands at its place over the game, and a full-page
// test interstitial has a close button. Loading takes a moment as it would over a
// network: a banner reports itself loaded half a second after it is added, an
// interstitial a second after it is requested, counted in game frames.
#pragma once
#include <string>

#include "../outbox.h"
#include "../services.h"

namespace sw {

class WebAds final : public Ads {
public:
    static constexpr int kBannerWidth = 320, kBannerHeight = 50;  // CSS pixels
    static constexpr int kBannerLoadFrames = 30, kInterstitialLoadFrames = 60;

    WebAds(desktop::Outbox& out, DebugLog& log, CallLog& calls) : out_(out), log_(log), calls_(calls) {}

    void init(const std::string& unit_id) override;
    void add_banner(const std::string& unit_id, int format) override;
    int banner_width() override { return banner_added_ ? kBannerWidth : 0; }
    int banner_height() override { return banner_added_ ? kBannerHeight : 0; }
    void move_banner(int x, int y) override;
    void load_interstitial() override;
    void show_interstitial() override;

    void frame();
    // From the page: the player closed the interstitial.
    void interstitial_closed();

private:
    void post(const std::string& type, int w, int h);
    void show_banner();

    desktop::Outbox& out_;
    DebugLog& log_;
    CallLog& calls_;
    bool started_ = false, banner_added_ = false, banner_loaded_ = false;
    int banner_x_ = 0, banner_y_ = 0;
    int banner_wait_ = -1, interstitial_wait_ = -1;
    bool interstitial_ready_ = false, showing_ = false;
};

}  // namespace sw
