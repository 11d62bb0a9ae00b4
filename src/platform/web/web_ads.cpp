/*
 * Each change hook sends the page the whole current state, so even a hidden banner's call carries
 * its place and size.
 */
#include "web_ads.h"

#include "js.h"

namespace sw {

void WebAds::banner_changed() {
    sw_js_ad_banner(banner_visible() ? 1 : 0, banner_x(), banner_y(), kBannerWidth, kBannerHeight);
}

void WebAds::interstitial_changed() { sw_js_ad_interstitial(interstitial_open() ? 1 : 0); }

void WebAds::screen_size(int& w, int& h) {
    w = sw_js_display_width();
    h = sw_js_display_height();
}

}  // namespace sw
