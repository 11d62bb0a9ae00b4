// The sliding puzzle's pieces. Every tile and every wall is a blocker
// (par_puzzle_tile); the eight picture tiles are moveable: a tap next to the blank
// cell sends one sliding at 13 pixels a frame until it lands on the next cell.
#pragma once
#include "room_game.h"

namespace sw {

// Board cells 1 to 9, row by row from the top left, 133 pixels square.
constexpr double kCellSize = 133;
constexpr double kBoardLeft = 40, kBoardTop = 133;
inline double cell_x(int cell) { return kBoardLeft + kCellSize * ((cell - 1) % 3); }
inline double cell_y(int cell) { return kBoardTop + kCellSize * ((cell - 1) / 3); }

class par_puzzle_tile : public par_game {
    SW_PARENT(par_puzzle_tile, par_game)
};

struct PuzzleTileRow {
    const char* name;    // obj_puzzle_tile1 ... obj_puzzle_tile8
    const char* sprite;  // spr_puzzle_tile1 ... spr_puzzle_tile8
    int home;            // the cell it belongs in, which is also its number
};

class par_puzzle_moveable : public par_puzzle_tile {
    SW_PARENT(par_puzzle_moveable, par_puzzle_tile)
public:
    const PuzzleTileRow* row = nullptr;
    void on_create() override;
    void on_pressed() override;
    void on_collision(Instance& other) override;
};

const std::vector<PuzzleTileRow>& puzzle_tile_rows();
// The type of tile `number` (1 to 8).
const ObjectType& puzzle_tile_type(int number);

// Keeps the tiles on the board: invisible, with a box the size of a cell.
class obj_puzzle_wall : public par_puzzle_tile {
    SW_OBJECT(obj_puzzle_wall, par_puzzle_tile)
public:
    void on_create() override { set_sprite("spr_blank"); }
};

// Whether every tile lies on its home cell.
bool puzzle_solved(Engine& engine);

}  // namespace sw
