/*
 * Runs the banner and the interstitials from one persistent controller, and starts analytics from
 * a second object. Interstitials go round in a cycle: alarm 0 loads one and sets alarm 1, alarm 1
 * raises ads_show, and the next room start that allows an interstitial shows it, clears the flag
 * and sets alarm 0 again. The banner is added once by alarm 2 and afterwards only moved.
 */
#include "ads.h"

#include "../../engine/engine.h"
#include "../game.h"
#include "silkward/settings.h"

namespace sw {

void obj_ads::on_create() {
    persistent = true;
    Game& g = game_of(*this);
    // The first room is entered again from the main menu; the one controller of the run stays.
    if (engine().count<obj_ads>() > 1 || g.platform().device->os() == OsType::Windows) {
        destroy();
        return;
    }
    ads_show = false;
    alarm[0] = 120;
    alarm[2] = 100;
}

void obj_ads::on_game_start() {
    Game& g = game_of(*this);
    g.platform().ads->init(settings::kAdUnit);
    // Alarm 2 reads this id when it adds the banner, so it has to be stored before that alarm
    // fires.
    g.state().bannerId = settings::kBannerUnit;
}

void obj_ads::move_banner(int x, int y) {
    game_of(*this).platform().ads->move_banner(x, y);
    game_of(*this).debug("Moving banner: " + std::to_string(x) + "," + std::to_string(y));
}

void obj_ads::on_alarm(int index) {
    Game& g = game_of(*this);
    Ads& ads = *g.platform().ads;
    switch (index) {
        case 2:
            g.debug("Add banner");
            ads.add_banner(g.state().bannerId, 1);
            // Puts the banner's right edge on the display's right edge: widths 720 and 320 give x
            // = 400.
            move_banner(g.platform().device->display_width() - ads.banner_width(), 0);
            break;
        case 0:
            ads.load_interstitial();
            alarm[1] = 2000;
            break;
        case 1:
            ads_show = true;
            break;
        default:
            break;
    }
}

void obj_ads::on_room_start() {
    Game& g = game_of(*this);
    Ads& ads = *g.platform().ads;
    const std::string& room = engine().room_name();
    // Moving the banner up and left by its own size hides it without removing it. A room in
    // neither list leaves it where it was.
    if (room == "room_dressup_main" || room == "room_game_letter_match" || room == "room_game_puzzle")
        move_banner(-ads.banner_width(), -ads.banner_height());
    if (room == "room_menu" || room == "room_game_menu")
        move_banner(g.platform().device->display_width() - ads.banner_width(), 0);
    if ((room == "room_game_menu" || room == "room_finish" || room == "room_dressup_main") && ads_show) {
        ads.show_interstitial();
        alarm[0] = 1500;
        ads_show = false;
    }
}

void obj_ads::on_async(const AsyncEvent& e) {
    // Load reports are only written to the debug log; ads_show does not depend on them.
    if (e.kind != AsyncEvent::Kind::Ads) return;
    Game& g = game_of(*this);
    g.debug("Social async event...");
    const std::string type = e.field("type");
    const bool loaded = e.field("loaded") == "true" || e.field("loaded") == "1";
    if (type == "banner_load")
        g.debug(loaded ? "Banner loaded: size=" + e.field("width") + "," + e.field("height") : "Banner failed to load!");
    else if (type == "interstitial_load")
        g.debug(loaded ? "Interstitial loaded" : "Interstitial failed to load!");
}

void obj_analytics::on_game_start() {
    Platform& p = game_of(*this).platform();
    p.analytics->init(settings::kTrackingId, 0);
    p.analytics->screen_view("GameStart");
}

}  // namespace sw
