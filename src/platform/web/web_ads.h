// The labelled test ads in the page: the test banner stands at its place over the
// game (in CSS pixels, the unit the game places it in), and the full-page test
// interstitial has a close button; the page draws both.
#pragma once
#include "../labelled_ads.h"

namespace sw {

class WebAds final : public LabelledAds {
public:
    using LabelledAds::LabelledAds;

private:
    void banner_changed() override;
    void interstitial_changed() override;
    void screen_size(int& w, int& h) override;
};

}  // namespace sw
