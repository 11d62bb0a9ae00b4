/*
 * Imitates an ad service by counting game frames: the add and load requests start countdowns, and
 * frame runs them down, updates the state and posts an event to the outbox. Each request goes into
 * the call log first, even when it is then turned down. The hooks run after the state they report
 * is set, so an override can read the new values.
 */
#include "labelled_ads.h"

namespace sw {

void LabelledAds::init(const std::string& unit) {
    calls_.add("ads.init " + unit);
    started_ = true;
    log_.line("ads: test ad service for " + unit + "; no real adverts are served");
}

void LabelledAds::add_banner(const std::string& unit, int format) {
    calls_.add("ads.add_banner " + unit + " " + std::to_string(format));
    if (!started_) log_.line("ads: a banner is added before the ad service was started");
    if (banner_added_) {
        log_.line("ads: there is already a banner; it stays as it is");
        return;
    }
    banner_added_ = true;
    // A second add returns above, so it does not restart this wait.
    banner_wait_ = kBannerLoadFrames;
}

void LabelledAds::move_banner(int x, int y) {
    calls_.add("ads.move_banner " + std::to_string(x) + "," + std::to_string(y));
    banner_x_ = x;
    banner_y_ = y;
    // This runs before the banner has loaded too, so an override should ask banner_visible()
    // before it draws.
    banner_changed();
}

void LabelledAds::place_banner(int x, int y) {
    banner_added_ = true;
    banner_wait_ = kBannerLoadFrames;
    banner_x_ = x;
    banner_y_ = y;
    banner_changed();
}

void LabelledAds::load_interstitial() {
    calls_.add("ads.load_interstitial");
    // Asking again during a wait starts the count over: a second request 40 frames after the first
    // gives one event, at frame 100.
    interstitial_wait_ = kInterstitialLoadFrames;
}

void LabelledAds::show_interstitial() {
    calls_.add("ads.show_interstitial");
    if (showing_) {
        log_.line("ads: the test interstitial is already showing");
        return;
    }
    if (!interstitial_ready_) log_.line("ads: no interstitial has loaded; showing the test interstitial anyway");
    open_interstitial();
}

void LabelledAds::open_interstitial() {
    showing_ = true;
    // Showing uses the loaded interstitial up, but a load still counting down goes on.
    interstitial_ready_ = false;
    interstitial_changed();
    log_.line("ads: test interstitial shown");
}

void LabelledAds::close_interstitial() {
    if (!showing_) return;
    showing_ = false;
    interstitial_changed();
    log_.line("ads: test interstitial closed");
}

void LabelledAds::post(const std::string& type, int w, int h) {
    AsyncEvent e;
    e.kind = AsyncEvent::Kind::Ads;
    e.fields = {{"type", type}, {"loaded", "true"}, {"width", std::to_string(w)}, {"height", std::to_string(h)}};
    out_.post(std::move(e));
}

void LabelledAds::frame() {
    // Testing for a positive wait first keeps -1, no load, from being counted down; from 30, the
    // thirtieth call reaches 0 and posts.
    if (banner_wait_ > 0 && --banner_wait_ == 0) {
        banner_wait_ = -1;
        banner_loaded_ = true;
        banner_changed();
        post("banner_load", kBannerWidth, kBannerHeight);
    }
    if (interstitial_wait_ > 0 && --interstitial_wait_ == 0) {
        interstitial_wait_ = -1;
        interstitial_ready_ = true;
        int w = 0, h = 0;
        screen_size(w, h);
        post("interstitial_load", w, h);
    }
}

}  // namespace sw
