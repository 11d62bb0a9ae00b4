// Advertising and analytics: where the banner stands in each room, when an
// interstitial is loaded and shown, and the one screen view reported at start.
#pragma once
#include "../../engine/instance.h"

namespace sw {

class obj_ads : public Instance {
    SW_OBJECT(obj_ads, Instance)
public:
    bool ads_show = false;  // set when an interstitial may be shown at the next room that allows one
    void on_create() override;
    void on_game_start() override;
    void on_alarm(int index) override;
    void on_room_start() override;
    void on_async(const AsyncEvent& e) override;
    void on_draw() override {}

private:
    void move_banner(int x, int y);
};

class obj_analytics : public Instance {
    SW_OBJECT(obj_analytics, Instance)
public:
    void on_game_start() override;
    void on_draw() override {}
};

}  // namespace sw
