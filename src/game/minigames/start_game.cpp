/*
 * Shows the start banner and releases play when it ends. There is one object type per MiniGame
 * row, and on_create reads the row back from the type to find the instruction. Timer 0 raises the
 * stage, on_draw picks the text from it, and on_destroy lets selection begin and starts the room
 * controller's clock.
 */
#include "start_game.h"

#include <array>
#include <deque>
#include <string>

#include "../../engine/engine.h"
#include "../game.h"

namespace sw {

namespace {

class StartGame final : public par_start_game {};

const std::deque<ObjectType>& start_game_types() {
    static const std::deque<ObjectType> types = row_types<StartGame, par_start_game>(
        std::array{&kLetterMatch, &kPuzzle}, [](const MiniGame* g) { return std::string("obj_start_game_") + g->name; });
    return types;
}

}  // namespace

const ObjectType& start_game_type(const MiniGame& game) {
    return type_of_row(start_game_types(), &game);
}

void par_start_game::on_create() {
    game = static_cast<const MiniGame*>(type().row);
    stage = 0;
    alarm[0] = 90;
}

void par_start_game::on_alarm(int index) {
    if (index != 0) return;
    stage += 1;
    alarm[0] = 90;
}

void par_start_game::on_draw() {
    Draw& d = draw();
    d.rect(0, 240, kRoomWidth, 460, kBlack, 0.9);
    const char* text = nullptr;
    if (stage == 0) text = game ? game->instruction : "";
    else if (stage == 1) text = "Ready?";
    else if (stage == 2) text = "Go!";
    if (text) {
        d.set_font(&game_of(*this).font_text());
        d.set_colour(kWhite);
        d.set_alpha(1);
        d.set_halign(HAlign::Center);
        d.set_valign(VAlign::Middle);
        d.text(240, 340, text);
        d.set_halign(HAlign::Left);
        d.set_valign(VAlign::Top);
        return;
    }
    // Stage 3 comes after 3 x 90 = 270 frames and has no text, so the banner removes itself.
    destroy();
}

void par_start_game::on_destroy() {
    state_of(*this).can_select = true;
    // The first count falls 45 frames from now; after that the controller's own alarm handler
    // keeps the timer going.
    if (par_room_game* c = room_game_of(*this)) c->alarm[0] = 45;
}

}  // namespace sw
