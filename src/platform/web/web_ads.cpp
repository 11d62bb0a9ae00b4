#include "web_ads.h"

#include "js.h"

namespace sw {

void WebAds::init(const std::string& unit) {
    calls_.add("ads.init " + unit);
    started_ = true;
    log_.line("ads: test ad service for " + unit + "; no real adverts are served");
}

void WebAds::add_banner(const std::string& unit, int format) {
    calls_.add("ads.add_banner " + unit + " " + std::to_string(format));
    if (!started_) log_.line("ads: a banner is added before the ad service was started");
    if (banner_added_) {
        log_.line("ads: there is already a banner; it stays as it is");
        return;
    }
    banner_added_ = true;
    banner_wait_ = kBannerLoadFrames;
}

void WebAds::show_banner() {
    sw_js_ad_banner(banner_loaded_ ? 1 : 0, banner_x_, banner_y_, kBannerWidth, kBannerHeight);
}

void WebAds::move_banner(int x, int y) {
    calls_.add("ads.move_banner " + std::to_string(x) + "," + std::to_string(y));
    banner_x_ = x;
    banner_y_ = y;
    show_banner();
}

void WebAds::load_interstitial() {
    calls_.add("ads.load_interstitial");
    interstitial_wait_ = kInterstitialLoadFrames;
}

void WebAds::show_interstitial() {
    calls_.add("ads.show_interstitial");
    if (showing_) {
        log_.line("ads: the test interstitial is already showing");
        return;
    }
    if (!interstitial_ready_) log_.line("ads: no interstitial has loaded; showing the test interstitial anyway");
    showing_ = true;
    interstitial_ready_ = false;
    sw_js_ad_interstitial(1);
    log_.line("ads: test interstitial shown");
}

void WebAds::interstitial_closed() {
    if (!showing_) return;
    showing_ = false;
    sw_js_ad_interstitial(0);
    log_.line("ads: test interstitial closed");
}

void WebAds::post(const std::string& type, int w, int h) {
    AsyncEvent e;
    e.kind = AsyncEvent::Kind::Ads;
    e.fields = {{"type", type}, {"loaded", "true"}, {"width", std::to_string(w)}, {"height", std::to_string(h)}};
    out_.post(std::move(e));
}

void WebAds::frame() {
    if (banner_wait_ > 0 && --banner_wait_ == 0) {
        banner_wait_ = -1;
        banner_loaded_ = true;
        show_banner();
        post("banner_load", kBannerWidth, kBannerHeight);
    }
    if (interstitial_wait_ > 0 && --interstitial_wait_ == 0) {
        interstitial_wait_ = -1;
        interstitial_ready_ = true;
        post("interstitial_load", sw_js_display_width(), sw_js_display_height());
    }
}

}  // namespace sw
