/*
 * Runs the diamond counter toward the balance, handles notification events and asks before
 * quitting. obj_control persists across rooms and moves coin_display, the number interface_draw
 * prints; its methods only read the balance itself. start_up initializes the game before it
 * creates obj_control, whose on_create already reads the state.
 */
#include "control.h"

#include <cmath>
#include <string>

#include "../game.h"
#include "state.h"

namespace sw {

void obj_control::on_create() {
    persistent = true;
    GameState& s = state_of(*this);
    // Starting level with the balance keeps the counter from running up at launch.
    s.coin_display = s.coin;
    step = 0;
}

void obj_control::on_step() {
    GameState& s = state_of(*this);
    if (s.coin_display < s.coin) {
        // `step` cycles through 0, 1, 2, so a rising counter sounds on every third step.
        if (step == 1) engine().audio().play("snd_coin");
        // The min lands exactly on the balance: from 495 toward 500 the result is 500, not 505.
        s.coin_display = std::min(s.coin_display + 10, s.coin);
    }
    if (s.coin_display > s.coin) s.coin_display = std::max(s.coin_display - 50, s.coin);
    step += 1;
    if (step > 2) step = 0;
}

void obj_control::on_async(const AsyncEvent& e) {
    if (e.kind != AsyncEvent::Kind::Notification) return;
    Game& g = game_of(*this);
    if (!e.has("status")) {
        g.debug("notification without a status ignored");
        return;
    }
    const std::string status = e.field("status");
    if (status == "0" || status == "false") {
        g.debug("error=" + e.field("error"));
        return;
    }
    if (e.field("type") == "register") {
        g.state().reg_id = e.field("reg_id");
        return;
    }
    if (e.field("data") == "daily_reward") {
        // Opening a gift clears `first`; the reminder's arrival sets it again.
        g.state().first = 1;
        forget_gift_flag(g);
    }
}

// Here -2 stands for no question pending; on_back replaces it with the question's id, and a no
// restores it.
void obj_exit::on_create() { state_of(*this).quit = -2; }

void obj_exit::on_back() {
    GameState& s = state_of(*this);
    if (s.quit == -1) return;
    s.quit = game_of(*this).platform().questions->ask("Do you really want to quit?");
}

void obj_exit::on_async(const AsyncEvent& e) {
    if (e.kind != AsyncEvent::Kind::Question) return;
    GameState& s = state_of(*this);
    if (e.id != s.quit) return;  // another question's answer
    if (e.yes) engine().game_end();
    else s.quit = -2;
}

void interface_draw(Game& game) { interface_draw_at(game, 0); }

void interface_draw_at(Game& game, double dx) {
    Engine& e = game.engine();
    Draw& d = e.draw();
    d.sprite(e.sprite("spr_diamond_back"), 0, dx, 0);
    // Only the colour is put back afterwards; the font and the top alignment stay as set here.
    const Colour colour = d.colour();
    d.set_colour(kWhite);
    d.set_font(&game.font_diamond());
    d.set_halign(HAlign::Right);
    d.set_valign(VAlign::Top);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", game.state().coin_display);
    // Right alignment keeps the last digit at x = 164 + dx however long the number grows.
    d.text(164 + dx, 12, buf);
    d.set_halign(HAlign::Left);
    d.set_colour(colour);
}

void start_up(Game& game) {
    initialize(game);
    game.engine().create<obj_control>(0, 0);
    game.engine().audio().play("snd_music0", true);
}

}  // namespace sw
