/*
 * Runs a fade level from -5 up to 6 and back by 0.1 a step, then creates the title.
 */
#include "logo.h"

#include "../game.h"
#include "../state/control.h"
#include "title.h"

namespace sw {

void obj_logo::on_create() {
    set_sprite("spr_logo");
    alpha = -5;
    disappear = false;
    engine().create<obj_exit>(0, 0);
}

void obj_logo::on_game_start() { start_up(game_of(*this)); }

void obj_logo::on_step() {
    if (!disappear) {
        alpha += 0.1;
        if (alpha >= 6 - kEpsilon) disappear = true;
    } else {
        // The level goes on falling past -5, so the title is created only on the step that crosses
        // it.
        const bool was_above = alpha > -5 + kEpsilon;
        alpha -= 0.1;
        if (was_above && alpha <= -5 + kEpsilon) engine().create<obj_title>(240, 0);
    }
}

void obj_logo::on_draw() {
    image_alpha = alpha;
    draw().self(*this);
}

}  // namespace sw
