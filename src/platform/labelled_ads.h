// The labelled test ads a player meets in place of real adverts, on every platform:
// nothing is fetched and nothing is served. A 320 x 50 test banner and a full-screen
// test interstitial load after a moment, as they would over a network: the banner
// half a second after it is added, an interstitial a second after it is requested,
// counted in game frames. Each platform shows them its own way (drawn over the
// window, laid over the page) and hears of every change through the hooks below.
#pragma once
#include <string>

#include "outbox.h"
#include "services.h"

namespace sw {

class LabelledAds : public Ads {
public:
    static constexpr int kBannerWidth = 320, kBannerHeight = 50;  // display pixels
    static constexpr int kBannerLoadFrames = 30, kInterstitialLoadFrames = 60;

    LabelledAds(Outbox& out, DebugLog& log, CallLog& calls) : out_(out), log_(log), calls_(calls) {}

    void init(const std::string& unit_id) override;
    void add_banner(const std::string& unit_id, int format) override;
    int banner_width() override { return banner_added_ ? kBannerWidth : 0; }
    int banner_height() override { return banner_added_ ? kBannerHeight : 0; }
    void move_banner(int x, int y) override;
    void load_interstitial() override;
    void show_interstitial() override;

    // One game frame: loads finish on their frames.
    virtual void frame();
    // The player closed the interstitial.
    void close_interstitial();

    bool banner_visible() const { return banner_loaded_; }
    int banner_x() const { return banner_x_; }
    int banner_y() const { return banner_y_; }
    bool interstitial_open() const { return showing_; }

protected:
    // The banner has loaded or moved.
    virtual void banner_changed() {}
    // The interstitial has opened or closed.
    virtual void interstitial_changed() {}
    // The display's size in pixels, which a loaded interstitial reports.
    virtual void screen_size(int& w, int& h) = 0;

    // For trying the overlays out: a banner at (x, y), or the interstitial, without
    // the game asking for one.
    void place_banner(int x, int y);
    void open_interstitial();

    DebugLog& log() { return log_; }
    bool banner_added() const { return banner_added_; }

private:
    void post(const std::string& type, int w, int h);

    Outbox& out_;
    DebugLog& log_;
    CallLog& calls_;
    bool started_ = false, banner_added_ = false, banner_loaded_ = false;
    int banner_x_ = 0, banner_y_ = 0;
    int banner_wait_ = -1, interstitial_wait_ = -1;  // frames until a load finishes; -1 none
    bool interstitial_ready_ = false, showing_ = false;
};

}  // namespace sw
