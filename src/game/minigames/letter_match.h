// The letter-match room's controller: the common frame, plus the shuffle of the
// cards on room start and the pair test of every attempt.
#pragma once
#include "room_game.h"

namespace sw {

class obj_room_game_letter_match : public par_room_game {
    SW_OBJECT(obj_room_game_letter_match, par_room_game)
public:
    obj_room_game_letter_match() { game = &kLetterMatch; }
    void on_step() override;

protected:
    void set_up() override;
};

// Where the cards lie before the shuffle: a 4 × 4 grid, row by row.
constexpr double kCardColumns[] = {75, 185, 295, 405};
constexpr double kCardRows[] = {120, 245, 370, 495};

}  // namespace sw
