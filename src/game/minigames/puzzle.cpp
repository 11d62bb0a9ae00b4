/*
 * Shuffles the board as plain numbers and creates the tiles only from the finished result. Cells
 * count from 1 to 9 row by row, and the value 9 stands for the blank.
 */
#include "puzzle.h"

#include <utility>

#include "../../engine/engine.h"
#include "../game.h"
#include "puzzle_tile.h"

namespace sw {

const std::vector<std::array<double, 2>>& puzzle_wall_places() {
    static const std::vector<std::array<double, 2>> places = [] {
        std::vector<std::array<double, 2>> p;
        const double right = kBoardLeft + 3 * kCellSize, bottom = kBoardTop + 3 * kCellSize;
        for (int i = 0; i < 3; ++i) {
            // Each pass adds one wall per side, twelve in all. The corners stay empty, as tiles
            // slide only in straight lines.
            p.push_back({kBoardLeft + kCellSize * i, kBoardTop - kCellSize});
            p.push_back({kBoardLeft + kCellSize * i, bottom});
            p.push_back({kBoardLeft - kCellSize, kBoardTop + kCellSize * i});
            p.push_back({right, kBoardTop + kCellSize * i});
        }
        return p;
    }();
    return places;
}

void obj_room_game_puzzle::set_up() {
    // Index 0 is unused, so that cell numbers serve directly as indexes.
    for (int cell = 1; cell <= 9; ++cell) board[size_t(cell)] = cell;
    blank = 9;

    // Slides from the solved board, so whatever comes out can be solved again.
    for (int draw = 0; draw < 99; ++draw) {
        // A move off the board leaves next at blank, and the swap below then changes nothing. From
        // cell 9, up gives 6, while right fails because 9 % 3 is 0.
        int next = blank;
        switch (engine().random().range(0, 4)) {
            case 0: if (blank > 3) next = blank - 3; break;             // up: the tile above comes down
            case 1: if (blank < 7) next = blank + 3; break;             // down: the tile below goes up
            case 2: if ((blank - 1) % 3 != 0) next = blank - 1; break;  // left
            case 3: if (blank % 3 != 0) next = blank + 1; break;        // right
            default: break;                                             // the fifth value moves nothing
        }
        std::swap(board[size_t(blank)], board[size_t(next)]);
        blank = next;
    }

    for (int cell = 1; cell <= 9; ++cell)
        if (board[size_t(cell)] != 9) engine().create(puzzle_tile_type(board[size_t(cell)]), cell_x(cell), cell_y(cell), 0);
}

void obj_room_game_puzzle::draw_board() {
    Draw& d = draw();
    d.rect(kBoardLeft, kBoardTop, kBoardLeft + 3 * kCellSize, kBoardTop + 3 * kCellSize, kBlack, 0.8);
    d.set_alpha(1);
}

}  // namespace sw
