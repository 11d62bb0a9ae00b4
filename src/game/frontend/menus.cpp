/*
 * Makes an object type from each row of the button table and runs the two menus those buttons
 * serve. A press on a fully unfolded button disables all the big buttons and marks that one as
 * leaving; it then grows and fades, and its row's next room opens when the alpha runs out. The
 * menu controllers draw the diamond display and lead the back key one room back.
 */
#include "menus.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <string>
#include <string_view>

#include "../character/compositor.h"
#include "../game.h"
#include "../state/control.h"
#include "../rewards/gift.h"
#include "paths.h"

namespace sw {

namespace {

const BigButtonRow kBigButtons[] = {
    {"obj_big_button_play", "spr_big_button_play", "room_game_menu", 0.5, 0},
    {"obj_big_button_dressup", "spr_big_button_dressup", "room_dressup_main", 0, 0},
    {"obj_game_button_letter_match", "spr_game_button_letter_match", "room_game_letter_match", 0.5, 1},
    {"obj_game_puzzle", "spr_game_puzzle", "room_game_puzzle", 0.5, 2},
};

class BigButton final : public par_big_button {};

const std::deque<ObjectType>& big_button_types() {
    static const std::deque<ObjectType> types = row_types<BigButton, par_big_button>(kBigButtons);
    return types;
}

}  // namespace

void main_menu_prefetch(Game& game) {
    Engine& e = game.engine();
    e.prefetch(e.sprite("bg_menu"));
    mini_prefetch(game);
    // Searching back from position 0 can match only at the start, so this is a prefix test. It
    // picks the play and dress-up rows and passes over the two mini-game ones.
    for (const BigButtonRow& r : kBigButtons)
        if (std::string_view(r.name).rfind("obj_big_button_", 0) == 0) e.prefetch(e.sprite(r.sprite));
}

const ObjectType& big_button_type(const char* name) {
    for (const ObjectType& t : big_button_types())
        if (t.name == name) return t;
    // An unknown name gives the first row's type, play, so the caller always gets a valid
    // reference.
    return big_button_types().front();
}

void obj_room_menu::on_create() {
    if (near(state_of(*this).first, 1)) engine().create<obj_open_gift>(kGiftX, kGiftY);
}

void obj_room_menu::on_draw() {
    Game& g = game_of(*this);
    mini_draw(g);
    interface_draw(g);
}

void obj_room_menu::on_back() {
    engine().audio().play("snd_back");
    engine().goto_room("room_start");
}

void obj_room_game_menu::on_draw() { interface_draw(game_of(*this)); }

void obj_room_game_menu::on_back() {
    engine().audio().play("snd_back");
    engine().goto_room("room_menu");
}

void par_big_button::on_create() {
    row = static_cast<const BigButtonRow*>(type().row);
    if (row) set_sprite(row->sprite);
    image_xscale = 0;
    destroy_ = false;
    enabled = true;
    path_start(path_big_button(), 0.25, PathEnd::Restart, true);
    // Play starts at 0.5 and dress-up at 0, so the two float half a path apart instead of in step.
    if (row) set_path_position(row->start_position);
}

void par_big_button::on_step() {
    if (!destroy_) {
        image_xscale = std::min(image_xscale + 0.1, 1.0);
        return;
    }
    // From full alpha the fade takes about 20 steps, in which the width grows from 1 to about 5.
    image_alpha -= 0.05;
    image_xscale += 0.2;
    image_yscale += 0.2;
    path_speed = 0;
    if (image_alpha <= kEpsilon && row) engine().goto_room(row->next);
}

void par_big_button::on_pressed() {
    // A button still unfolding ignores presses, and so does one that is leaving or was disabled by
    // another's press, so only one button can lead on.
    if (!near(image_xscale, 1) || !enabled || destroy_) return;
    destroy_ = true;
    depth -= 100;
    engine().audio().play("snd_confirm");
    engine().each<par_big_button>([](par_big_button& b) { b.enabled = false; });
}

void par_big_button::on_draw() {
    Draw& d = draw();
    d.self(*this);
    if (!row || row->record == 0) return;
    Game& g = game_of(*this);
    // Record 1 reads the first best score; any other value that gets here reads the second.
    const double record = row->record == 1 ? g.state().game_record1 : g.state().game_record2;
    char text[48];
    std::snprintf(text, sizeof text, "Best: %.0f", record);
    d.set_font(&g.font_text());
    d.set_colour(kWhite);
    d.set_alpha(image_alpha);
    d.set_halign(HAlign::Right);
    d.set_valign(VAlign::Top);
    d.text(x + 167, y + 42, text);
    // The alignment and alpha are shared drawing state, put back so that they do not carry over
    // into what is drawn next.
    d.set_halign(HAlign::Left);
    d.set_alpha(1);
}

}  // namespace sw
