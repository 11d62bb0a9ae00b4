/*
 * Reads the outfit's backdrop once, at room start; a later change of outfit does not reach the
 * background from here.
 */
#include "unbuilt.h"

#include "../game.h"
#include "../state/control.h"

namespace sw {

void obj_room_unbuilt::on_room_start() {
    engine().set_background(backdrop_sprite(state_of(*this).outfit.backdrop));
}

void obj_room_unbuilt::on_draw() { interface_draw(game_of(*this)); }

void obj_room_unbuilt::on_back() {
    engine().audio().play("snd_back");
    engine().goto_room("room_game_menu");
}

}  // namespace sw
