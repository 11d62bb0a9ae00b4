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
    g.state().next_date = add_day(p.clock->now());
    save_player_value(g, "next_date", g.state().next_date);
    engine().create<obj_get_reward>(0, 0);
    g.state().first = 0;
    save_player_value(g, "first", 0);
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
    const double prize = dialog ? dialog->prize : 0;
    close(engine());
    engine().audio().play("snd_buy");
    Game& g = game_of(*this);
    g.state().coin += prize;
    save_player_value(g, "coins", g.state().coin);
}

}  // namespace sw
