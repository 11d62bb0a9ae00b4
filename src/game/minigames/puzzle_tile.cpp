/*
 * Moves a tile by giving it a speed and letting it run until it hits something. A press finds the
 * free side and clears can_select, so no other tile can start; the collision that ends the slide
 * lines the tile up, allows presses again and tests for a solved board.
 */
#include "puzzle_tile.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "../../engine/engine.h"
#include "../game.h"
#include "finish_game.h"

namespace sw {

namespace {

class PuzzleTile final : public par_puzzle_moveable {};

const std::deque<ObjectType>& puzzle_tile_types() {
    static const std::deque<ObjectType> types = row_types<PuzzleTile, par_puzzle_moveable>(puzzle_tile_rows());
    return types;
}

constexpr double kSlideSpeed = 13;

double sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

}  // namespace

const std::vector<PuzzleTileRow>& puzzle_tile_rows() {
    static const std::vector<PuzzleTileRow> rows = {
        {"obj_puzzle_tile1", "spr_puzzle_tile1", 1}, {"obj_puzzle_tile2", "spr_puzzle_tile2", 2},
        {"obj_puzzle_tile3", "spr_puzzle_tile3", 3}, {"obj_puzzle_tile4", "spr_puzzle_tile4", 4},
        {"obj_puzzle_tile5", "spr_puzzle_tile5", 5}, {"obj_puzzle_tile6", "spr_puzzle_tile6", 6},
        {"obj_puzzle_tile7", "spr_puzzle_tile7", 7}, {"obj_puzzle_tile8", "spr_puzzle_tile8", 8},
    };
    return rows;
}

const ObjectType& puzzle_tile_type(int number) {
    const std::deque<ObjectType>& t = puzzle_tile_types();
    // A number outside the rows yields the first tile's type.
    return number >= 1 && number <= int(t.size()) ? t[size_t(number - 1)] : t.front();
}

bool puzzle_solved(Engine& engine) {
    int home = 0;
    engine.each<par_puzzle_moveable>([&](par_puzzle_moveable& t) {
        // The comparison is exact, so a tile counts as home only if it lands on the very
        // coordinates of its cell; one pixel off would keep the puzzle unsolved.
        if (t.row && t.x == cell_x(t.row->home) && t.y == cell_y(t.row->home)) ++home;
    });
    return home == int(puzzle_tile_rows().size());
}

void par_puzzle_moveable::on_create() {
    row = static_cast<const PuzzleTileRow*>(type().row);
    if (row) set_sprite(row->sprite);
    collides_with = {&par_puzzle_tile::static_type()};
}

void par_puzzle_moveable::on_pressed() {
    GameState& s = state_of(*this);
    if (!s.can_select) return;
    const ObjectType& blockers = par_puzzle_tile::static_type();
    // Probing one pixel to each side finds the gap. A tile enclosed on all four sides keeps zero
    // speed and returns below, without a sound or a counted try.
    if (!engine().place_meeting(*this, x - 1, y, blockers)) hspeed = -kSlideSpeed;
    if (!engine().place_meeting(*this, x, y - 1, blockers)) vspeed = -kSlideSpeed;
    if (!engine().place_meeting(*this, x + 1, y, blockers)) hspeed = kSlideSpeed;
    if (!engine().place_meeting(*this, x, y + 1, blockers)) vspeed = kSlideSpeed;
    if (hspeed == 0 && vspeed == 0) return;
    engine().audio().play("snd_back");
    s.can_select = false;
    if (par_room_game* c = room_game_of(*this)) c->tries += 1;
}

void par_puzzle_moveable::on_collision(Instance& /*other*/) {
    // Only the sliding tile lands; the tile or wall it has run into stays put.
    if (hspeed == 0 && vspeed == 0) return;
    // The direction has to be read before the speeds are cleared.
    const double dx = sign(hspeed), dy = sign(vspeed);
    const int steps = int(std::lround(std::max(std::fabs(hspeed), std::fabs(vspeed))));
    // The tile goes back to where it stood before the hit and then advances in unit steps until
    // contact, at most 13 of them. With a gap of 5 left, a full move would overlap by 8, whereas
    // this stops after 5.
    x = xprevious;
    y = yprevious;
    engine().move_contact(*this, dx, dy, steps, nullptr);
    hspeed = 0;
    vspeed = 0;
    GameState& s = state_of(*this);
    s.can_select = true;
    if (puzzle_solved(engine())) {
        // A solved board locks again at once, so no tile can slide while the finish overlay takes
        // over.
        s.can_select = false;
        engine().create(finish_game_type(kPuzzle), 0, 0);
    }
}

}  // namespace sw
