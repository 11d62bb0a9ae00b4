/*
 * Settles the result at once and then shows it slowly. Creation copies the controller's counters,
 * computes the score, freezes the board and saves the payout; after that timer 0 advances reveal,
 * which decides what on_draw shows. Drawing also changes state: it counts game_score down and
 * creates the OK button at zero.
 */
#include "finish_game.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <array>
#include <deque>
#include <string>

#include "../../engine/engine.h"
#include "../character/compositor.h"
#include "../game.h"
#include "../state/control.h"

namespace sw {

namespace {

class FinishGame final : public par_finish_game {};

const std::deque<ObjectType>& finish_game_types() {
    static const std::deque<ObjectType> types = row_types<FinishGame, par_finish_game>(
        std::array{&kLetterMatch, &kPuzzle}, [](const MiniGame* g) { return std::string("obj_finish_game_") + g->name; });
    return types;
}

}  // namespace

const ObjectType& finish_game_type(const MiniGame& game) {
    return type_of_row(finish_game_types(), &game);
}

double game_score_for(double base, double time, double tries) {
    // 500 × ((B − time + (B − 2 × tries)) / 200), written so that whole inputs give
    // an exact half where there is one.
    const double raw = 2.5 * (2 * base - time - 2 * tries);
    // With base 100, 61 periods and 10 tries, raw is 2.5 × 119 = 297.5, which becomes 298. A slow
    // game with 180 periods and 20 tries would come to -50 and gets 10.
    return std::floor(std::max(raw, 10.0) + 0.5);
}

void par_finish_game::on_create() {
    Game& g = game_of(*this);
    GameState& s = g.state();
    game = static_cast<const MiniGame*>(type().row);
    engine().audio().set_gain("snd_music1", 0.25, 100);
    engine().audio().play("snd_applause");

    // The counters are copied while the controller is still active; with none found they stay at
    // zero.
    if (const par_room_game* c = room_game_of(*this)) {
        effect = c->effect;
        time = c->time;
        tries = c->tries;
    }
    effect2 = 0;
    game_score = game_score_for(game ? game->score_base : 100, time, tries);
    reveal = 0;
    // The first firing comes after 20 steps and the others 45 apart, so reveal reaches 2 at step
    // 65 and 5 at step 200.
    alarm[0] = 20;

    // From here the time count stands still and the back key finds nobody to answer it.
    take_snapshot<par_game>();
    engine().deactivate(par_game::static_type());

    // The record and the payout are stored together now, though the diamonds reach
    // the balance only as the score is counted out.
    const bool beaten = game && game_score > s.*(game->record);
    paid = save_payout(g, game ? game->record_key : "", beaten ? std::optional<double>(game_score) : std::nullopt,
                       s.coin + game_score);
    // The record in memory changes only after a successful save, so it does not run ahead of the
    // file.
    if (paid && beaten) s.*(game->record) = game_score;
}

void par_finish_game::on_alarm(int index) {
    if (index != 0) return;
    Game& g = game_of(*this);
    // reveal still holds the count before this firing, so the fifth one pays. The countdown in
    // on_draw waits for reveal 5, which means game_score is still whole here. After a failed save
    // nothing is added.
    if (reveal == 4 && paid) g.state().coin += game_score;
    if (reveal == 2) engine().audio().play("snd_correct");
    alarm[0] = 45;
    reveal += 1;
}

void par_finish_game::on_draw() {
    Game& g = game_of(*this);
    Draw& d = draw();
    draw_snapshot();
    draw_game_panel(g, effect, time, tries);
    d.set_alpha(1);
    portrait_draw(g);

    effect2 = std::min(effect2 + 0.1, 0.8);
    if (near(effect2, 0.8)) effect2 = 0.8;
    d.rect(0, 0, kRoomWidth, kRoomHeight, kBlack, effect2);
    d.rect(0, 200, kRoomWidth, 500, kPanelBlue, effect2);
    d.rect(0, 200, kRoomWidth, 205, kWhite, effect2);
    d.rect(0, 495, kRoomWidth, 500, kWhite, effect2);

    d.set_font(&g.font_text());
    d.set_colour(kWhite);
    d.set_alpha(1);
    d.set_halign(HAlign::Center);
    d.set_valign(VAlign::Top);
    if (reveal >= 1) d.text(240, 250, "---------------------------- SCORE ----------------------------");
    if (reveal >= 2) {
        char number[32];
        std::snprintf(number, sizeof number, "%.0f", game_score);
        d.text(240, 300, number);
    }
    if (!paid && reveal >= 2) d.text(240, 380, kUnsavedMessage);
    d.set_halign(HAlign::Left);

    // The score is at least 10 to begin with, so it reaches zero only through this countdown; 298
    // takes 30 draws. The exists test keeps later draws from adding a second button.
    if (reveal >= 5) game_score = std::max(game_score - 10, 0.0);
    if (near(game_score, 0) && !engine().exists(obj_gamefinish_ok::static_type()))
        engine().create<obj_gamefinish_ok>(240, 400);

    d.set_alpha(1);
    interface_draw(g);
}

void obj_gamefinish_ok::on_released() {
    // Waking the board before the room changes lets its controller run its room end, which a
    // frozen instance does not.
    engine().activate_all();
    engine().audio().play("snd_confirm");
    engine().goto_room("room_game_menu");
}

}  // namespace sw
