/*
 * Opens by copying what the drawing needs from the live game, namely its picture and the panel's
 * values, and only then freezes the game and adds the two buttons. Later draws work from those
 * copies, with the interface, portrait, veil and question painted on top.
 */
#include "pause_game.h"

#include "../../engine/engine.h"
#include "../character/compositor.h"
#include "../game.h"
#include "../state/control.h"
#include "room_game.h"

namespace sw {

void obj_pause_game_exit::on_create() {
    back_closes = true;
    take_snapshot<par_game>();
    // Without a controller the panel values keep their zero defaults.
    if (const par_room_game* c = room_game_of(*this)) {
        effect = c->effect;
        time = c->time;
        tries = c->tries;
    }
    engine().deactivate(par_game::static_type());
    engine().create<obj_pause_game_yes>(kYesX, kButtonY);
    engine().create<obj_pause_no>(kNoX, kButtonY);
}

void obj_pause_game_exit::on_draw() {
    Game& g = game_of(*this);
    draw_snapshot();
    draw_game_panel(g, effect, time, tries);
    draw().set_alpha(1);
    interface_draw(g);
    portrait_draw(g);
    draw_veil();
    draw_message("Do you want#to abort this mini game?");
}

void obj_pause_game_yes::on_pressed() {
    // The game's controller lies frozen and runs no room end, so the music comes
    // back here, once.
    engine().audio().play("snd_confirm");
    swap_music_out_of_game(game_of(*this));
    engine().goto_room("room_game_menu");
}

}  // namespace sw
