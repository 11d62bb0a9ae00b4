// The sliding-puzzle room's controller: the common frame, plus the shuffled board
// built on room start and the dark square the tiles lie on.
#pragma once
#include <array>

#include "room_game.h"

namespace sw {

class obj_room_game_puzzle : public par_room_game {
    SW_OBJECT(obj_room_game_puzzle, par_room_game)
public:
    obj_room_game_puzzle() { game = &kPuzzle; }
    // While the board is built: the tile in each cell 1 to 9 (9 for the blank), and the blank's cell.
    std::array<int, 10> board{};
    int blank = 9;

protected:
    void set_up() override;
    void draw_board() override;
};

// Where the walls stand: a ring of cells just outside the board, touching its edges.
const std::vector<std::array<double, 2>>& puzzle_wall_places();

}  // namespace sw
