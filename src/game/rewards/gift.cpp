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

// The box, the next gift's date and the prize are stored together as the box opens,
// though the prize reaches the balance only when the player takes it: a gift is
// never spent without its diamonds, nor paid twice.
void obj_open_gift::on_destroy() {
    Game& g = game_of(*this);
    GameState& s = g.state();
    Platform& p = g.platform();
    auto* dialog = engine().create<obj_get_reward>(0, 0);
    const double next = add_day(p.clock->now());
    if (!save_gift(g, next, s.coin + dialog->prize)) {
        dialog->unsaved = true;
        return;
    }
    p.notifications->schedule(next, "Salaam!", "Silkward Studio Has A Present", "daily_reward");
    s.next_date = next;
    s.first = 0;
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
    if (unsaved) {
        draw_message(kUnsavedMessage);
        return;
    }
    char message[64];
    std::snprintf(message, sizeof message, "Congratulations! You got#%.0f diamonds", prize);
    draw_message(message);
}

void obj_gift_ok::on_released() {
    auto* dialog = engine().first<obj_get_reward>();
    const double prize = dialog ? dialog->prize : 0;
    const bool stored = dialog && !dialog->unsaved;
    close(engine());
    if (!stored) {
        // The gift is still due: the box comes back for another try.
        engine().audio().play("snd_confirm");
        engine().create<obj_open_gift>(kGiftX, kGiftY);
        return;
    }
    engine().audio().play("snd_buy");
    game_of(*this).state().coin += prize;
}

}  // namespace sw
