/*
 * Moves a sub-room's transition level by 5 a step, up to 100 and, once ending is set, down to 0,
 * where the room changes. The back key and keep_choice both start the way out; confirm tells them
 * apart and picks the destination, and only keep_choice commits. The derived controller has to
 * call level_step from its own step.
 */
#include "subroom.h"

#include <algorithm>

#include "../character/compositor.h"
#include "../game.h"
#include "../state/control.h"

namespace sw {

void par_subroom::on_room_start() {
    engine().set_background(backdrop_sprite(state_of(*this).outfit.backdrop));
    effect = start_level();
    ending = false;
    confirm = false;
    enable = true;
}

void par_subroom::level_step() {
    if (ending) {
        effect = std::max(effect - 5, 0.0);
        if (near(effect, 0)) engine().goto_room(confirm ? confirm_room() : back_room());
    } else {
        effect = std::min(effect + 5, 100.0);
    }
}

void par_subroom::on_back() {
    if (!near(effect, 100) || !enable) return;
    ending = true;
    confirm = false;
    enable = false;
    engine().audio().play("snd_back");
    dismiss_controls();
}

void par_subroom::keep_choice() {
    confirm = true;
    ending = true;
    enable = false;
    dismiss_controls();
    commit();
}

void par_subroom::on_draw() {
    Game& g = game_of(*this);
    Draw& d = draw();
    main_draw(g);
    d.rect(0, 0, kRoomWidth, kRoomHeight, kBlack, effect / 125);
    d.rect(480 - 480 * effect / 100, 60, 480, 760, kPanelBlue, 0.85);
    // The bars slide twice as fast as the panel: at level 50 they already reach x 0 while the
    // panel's edge is at 240. Beyond that the left end just runs off screen.
    const double bars = 480 - 480 * effect / 50;
    d.rect(bars, 60, 480, 64, kWhite, 1);
    d.rect(bars, 756, 480, 760, kWhite, 1);
    draw_content();
    d.set_alpha(1);
    interface_draw(g);
}

}  // namespace sw
