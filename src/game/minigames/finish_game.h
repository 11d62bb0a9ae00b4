// The finish overlay of a solved mini-game: it freezes the board, scores the time
// and tries, keeps the best score, reveals the score line by line, pays the whole
// score out as diamonds while counting it down, and then offers the OK button.
#pragma once
#include "../ui/dialog.h"
#include "room_game.h"

namespace sw {

class par_finish_game : public par_pause {
    SW_PARENT(par_finish_game, par_pause)
public:
    const MiniGame* game = nullptr;
    int time = 0, tries = 0;  // the panel as it stood at the finish
    double effect = 0;
    static constexpr const char* kUnsavedMessage = "Sorry, your diamonds could not#be saved this time.";
    double effect2 = 0;  // the veil's level
    double game_score = 0;
    int reveal = 0;     // firings of timer 0 so far
    bool paid = false;  // the save file took the payout (and the record)

    void on_create() override;
    void on_alarm(int index) override;
    void on_draw() override;
};

// obj_finish_game_letter_match or obj_finish_game_puzzle.
const ObjectType& finish_game_type(const MiniGame& game);

// The score of a game solved after `time` periods and `tries` attempts, with score
// base `base`: 2.5 × (2B − time − 2 × tries), at least 10, halves rounded up.
double game_score_for(double base, double time, double tries);

// Back to the mini-game menu, once the score has been counted down.
class obj_gamefinish_ok : public par_pause_button {
    SW_OBJECT(obj_gamefinish_ok, par_pause_button)
public:
    void on_create() override { set_sprite("spr_gamefinish_ok"); }
    void on_released() override;
};

}  // namespace sw
