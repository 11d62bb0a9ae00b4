/*
 * Runs the part of a round that both mini-games share. The room start resets the counters and
 * blocks selection before it calls the game's own set_up, each drawn frame then slides the panel
 * further in, and the room end swaps the music back. Timer 0 re-arms itself but is not started
 * here: time stays at 0 until the start banner's end sets alarm[0].
 */
#include "room_game.h"

#include <algorithm>
#include <cstdio>

#include "../../engine/engine.h"
#include "../character/compositor.h"
#include "../game.h"
#include "../state/control.h"
#include "pause_game.h"

namespace sw {

const MiniGame kLetterMatch{"letter_match", "Match two cards#with same picture.", 100, &GameState::game_record1,
                            "game_record1", true};
const MiniGame kPuzzle{"puzzle", "Slide the tiles until# the image is perfectly arangged.", 200,
                       &GameState::game_record2, "game_record2", false};

void swap_music(Game& game, const char* from, const char* to) {
    Audio& a = game.engine().audio();
    a.set_gain(from, 0, 500);
    // An earlier swap leaves its outgoing track looping at gain 0, so `to` may still be running
    // and is stopped before it is played afresh.
    if (a.looping(to)) a.stop(to);
    a.play(to, true);
    a.set_gain(to, 0);
    a.set_gain(to, 1, 500);
}

void draw_game_panel(Game& game, double level, int time, int tries) {
    Draw& d = game.engine().draw();
    // Level 0 puts the left edge at the room's right border, 0.25 shows a quarter of the panel,
    // and 1 covers the full width.
    const double left = kRoomWidth - kRoomWidth * level;
    d.rect(left, 600, kRoomWidth, kRoomHeight, kPanelBlue, 0.8 * level);
    d.rect(left, 600, kRoomWidth, 604, kWhite, level);

    d.set_font(&game.font_text());
    d.set_colour(kWhite);
    d.set_alpha(level);
    d.set_valign(VAlign::Top);
    d.set_halign(HAlign::Left);
    d.text(60, 660, "TIME  :#TRIES :");
    char values[48];
    std::snprintf(values, sizeof values, "%d#%d", time, tries);
    d.set_halign(HAlign::Right);
    d.text(240, 660, values);
    d.set_halign(HAlign::Left);
}

par_room_game* room_game_of(const Instance& any) { return any.engine().first<par_room_game>(); }

void par_room_game::on_room_start() {
    Game& g = game_of(*this);
    GameState& s = g.state();
    engine().set_background(backdrop_sprite(s.outfit.backdrop));
    swap_music_into_game(g);
    effect = 0;
    tries = 0;
    time = 0;
    s.can_select = false;
    set_up();
}

void par_room_game::on_room_end() { swap_music_out_of_game(game_of(*this)); }

void par_room_game::on_alarm(int index) {
    if (index != 0) return;
    alarm[0] = 45;
    time += 1;
}

void par_room_game::on_draw() {
    Game& g = game_of(*this);
    Draw& d = draw();
    effect = std::min(effect + 0.05, 1.0);
    // Twenty additions of 0.05 need not sum to exactly 1, so a value within the tolerance is
    // snapped to it.
    if (near(effect, 1)) effect = 1;
    draw_game_panel(g, effect, time, tries);
    draw_board();
    // interface_draw sets no alpha of its own and takes the one set here; a null `game` means no
    // fade.
    d.set_alpha(game && game->diamonds_fade ? effect : 1);
    interface_draw(g);
    d.set_alpha(1);
    portrait_draw(g);
}

void par_room_game::on_back() {
    engine().audio().play("snd_back");
    engine().create<obj_pause_game_exit>(0, 0);
}

}  // namespace sw
