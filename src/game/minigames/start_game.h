// The start banner of a mini-game: a dark band over the board with the game's
// instruction, then "Ready?", then "Go!", 90 frames each. When it goes, play begins
// and the time count starts.
#pragma once
#include "room_game.h"

namespace sw {

class par_start_game : public par_game {
    SW_PARENT(par_start_game, par_game)
public:
    par_start_game() { depth = -100; }
    const MiniGame* game = nullptr;
    int stage = 0;
    void on_create() override;
    void on_alarm(int index) override;
    void on_draw() override;
    void on_destroy() override;
};

// obj_start_game_letter_match or obj_start_game_puzzle.
const ObjectType& start_game_type(const MiniGame& game);

}  // namespace sw
