/*
 * Unfolds the confirm button from zero size and, on a press, has the room keep its choice and
 * begin to leave.
 */
#include "subroom_confirm.h"

#include "../../engine/engine.h"
#include "confirm_button.h"
#include "subroom.h"

namespace sw {

void par_subroom_confirm::on_create() {
    set_sprite("spr_confirm");
    image_alpha = 0;
    image_xscale = image_yscale = 0;
}

void par_subroom_confirm::on_step() {
    if (!disappear) confirm_appear(*this, enable, ready());
    else confirm_leave(*this, confirm);
}

void par_subroom_confirm::on_pressed() {
    // Enable starts false, so a press does nothing until the appearing button has turned it on.
    if (!enable) return;
    disappear = true;
    confirm = true;
    engine().audio().play("snd_confirm");
    par_subroom* room = engine().first<par_subroom>();
    if (!room) return;
    room->keep_choice();
    enable = false;
}

}  // namespace sw
