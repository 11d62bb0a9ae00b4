#include "gift.h"

#include <algorithm>
#include <cstdio>

#include "../../engine/engine.h"
#include "../../platform/clock.h"
#include "../frontend/menus.h"
#include "../game.h"
#include "../state/control.h"

namespace sw {

void obj_open_gift::on_create() {
    set_sprite("spr_gift");
    image_alpha = 0;
    image_xscale = image_yscale = 0;
    pulse = 0.8;
    pulse_up = true;
}

void obj_open_gift::on_step() {
    image_alpha = std::min(image_alpha + 0.1, 1.0);
    image_xscale = std::min(image_xscale + 0.1, 1.0) * pulse;
    image_yscale = std::min(image_yscale + 0.1, 1.0) * pulse;
    if (pulse <= 1 + kEpsilon && pulse_up) pulse += 0.01;
    else pulse_up = false;
    if (pulse >= 0.9 - kEpsilon && !pulse_up) pulse -= 0.01;
    else pulse_up = true;
}

void obj_open_gift::on_pressed() { destroy(); }

void obj_open_gift::on_destroy() {
    Game& g = game_of(*this);
    Platform& p = g.platform();
    p.notifications->schedule(add_day(p.clock->now()), "Salaam!", "Silkward Studio Has A Present", "daily_reward");
    {
        IniFile f = p.storage->open(Game::kSaveFile);
        g.state().next_date = add_day(p.clock->now());
        f.write("player", "next_date", g.state().next_date);
        f.close();
    }
    engine().create<obj_get_reward>(0, 0);
    g.state().first = 0;
    IniFile f = p.storage->open(Game::kSaveFile);
    f.write("player", "first", 0);
    f.close();
    engine().audio().play("snd_applause");
}

void obj_get_reward::on_create() {
    take_snapshot<par_big_button>();
    engine().deactivate(obj_room_menu::static_type());
    engine().deactivate(par_big_button::static_type());
    static const double prizes[] = {500, 500, 500, 1000, 1000, 2000};
    prize = prizes[engine().random().range(0, 5)];
    engine().create<obj_gift_ok>(kOkX, kButtonY);
}

void obj_get_reward::on_draw() {
    draw_snapshot();
    interface_draw(game_of(*this));
    draw_veil();
    char message[64];
    std::snprintf(message, sizeof message, "Congratulations! You got#%.0f diamonds", prize);
    draw_message(message);
}

void obj_gift_ok::on_released() {
    auto* dialog = engine().first<obj_get_reward>();
    engine().activate_all();
    engine().audio().play("snd_buy");
    Game& g = game_of(*this);
    if (dialog) {
        g.state().coin += dialog->prize;
        IniFile f = g.platform().storage->open(Game::kSaveFile);
        f.write("player", "coins", g.state().coin);
        f.close();
    }
    engine().each<par_pause>([](par_pause& p) { p.destroy(); });
}

}  // namespace sw
