// The sliding puzzle: the shuffled board and its walls, the move rule, the
// landing on the next cell, and a whole game solved from the mini-game menu.
#include <deque>
#include <set>
#include <unordered_map>

#include "game/minigames/puzzle.h"
#include "minigames/minigame_support.h"

namespace sw::test {
namespace {

using Board = std::array<int, 10>;

// Cells next to a cell, on the board.
std::vector<int> neighbours(int cell) {
    std::vector<int> n;
    if (cell > 3) n.push_back(cell - 3);
    if (cell < 7) n.push_back(cell + 3);
    // Cells run 1 to 9 row by row, so the column tests stop a step from wrapping into another row:
    // cell 3 gives 6 and 2, but not 4.
    if ((cell - 1) % 3 != 0) n.push_back(cell - 1);
    if (cell % 3 != 0) n.push_back(cell + 1);
    return n;
}

// Entry 0 of a Board is no cell, which lets cell numbers index it directly and leaves 0 free to
// mean that no blank was found.
int blank_of(const Board& b) {
    for (int c = 1; c <= 9; ++c)
        if (b[size_t(c)] == 0) return c;
    return 0;
}

// A 3 × 3 board can be solved exactly when its tiles, read row by row, hold an
// even number of inversions.
bool solvable(const Board& b) {
    // The blank is left out of the count. With 7 and 8 swapped on an otherwise solved board there
    // is one inversion, so it is unsolvable. A sideways slide changes no order and an up or down
    // slide passes two tiles, so the parity never changes.
    int inversions = 0;
    for (int i = 1; i <= 9; ++i)
        for (int j = i + 1; j <= 9; ++j)
            inversions += b[size_t(i)] && b[size_t(j)] && b[size_t(i)] > b[size_t(j)];
    return inversions % 2 == 0;
}

// The shortest list of taps (the cell of the tile to slide, one per move) that solves the board.
std::vector<int> solution(const Board& start) {
    auto key = [](const Board& b) {
        int k = 0;
        // Nine base-9 digits, one per cell, give every board its own number below 9^9 =
        // 387,420,489, which fits an int.
        for (int c = 1; c <= 9; ++c) k = k * 9 + b[size_t(c)];
        return k;
    };
    const Board goal{0, 1, 2, 3, 4, 5, 6, 7, 8, 0};
    std::unordered_map<int, std::pair<int, int>> came_from;  // board -> (previous board, tapped cell)
    std::unordered_map<int, Board> boards;
    std::deque<Board> open{start};
    // No key is negative, so -1 marks the start and ends the walk back from the goal.
    came_from[key(start)] = {-1, 0};
    while (!open.empty()) {
        const Board b = open.front();
        open.pop_front();
        // Boards leave the queue in order of distance from the start, so the first arrival at the
        // goal is by a shortest path.
        if (b == goal) {
            std::vector<int> taps;
            // The walk runs from the goal to the start and collects the taps last first; the
            // return reverses them. A board already solved gives an empty list.
            for (int k = key(b); came_from[k].first != -1; k = came_from[k].first) taps.push_back(came_from[k].second);
            return {taps.rbegin(), taps.rend()};
        }
        const int z = blank_of(b);
        for (int n : neighbours(z)) {
            Board next = b;
            std::swap(next[size_t(z)], next[size_t(n)]);
            // emplace inserts only a board not met before, so came_from also serves as the visited
            // set, and the first, shortest way to a board is the one kept.
            if (came_from.emplace(key(next), std::make_pair(key(b), n)).second) open.push_back(next);
        }
    }
    // Reached when every board within reach has been tried, which is what happens from an
    // unsolvable start.
    return {};
}

class SlidingPuzzle : public ::testing::Test {
protected:
    Session& play() { return enter_game_past_banner(g, "room_game_puzzle"); }
    Session& s() { return *g.session; }
    // Positions are compared exactly, so a tile in mid-slide is found in no cell; fetch the
    // pointer before tapping.
    par_puzzle_moveable* tile_at(int cell) {
        for (par_puzzle_moveable* t : tiles(s()))
            if (t->x == cell_x(cell) && t->y == cell_y(cell)) return t;
        return nullptr;
    }
    // A press in the middle of the tile in the next frame, after the last tap's release.
    void tap(par_puzzle_moveable* t) {
        if (s().engine().pointer().down) s().step();
        s().tap(t->x + 66, t->y + 66);
        s().step();
    }
    // Taps the tile in `cell`, next to the blank, and checks its slide frame by
    // frame: 13 pixels a frame toward the blank, landing on its cell in the 11th.
    void slide(int cell) {
        const Board before = board_of(s());
        const int blank = blank_of(before);
        par_puzzle_moveable* t = tile_at(cell);
        ASSERT_NE(t, nullptr) << cell;
        const double tries = controller(s())->tries;
        const int backs = s().engine().audio().plays("snd_back");
        // One of the two is a cell's width with its sign and the other 0, so a blank to the right
        // gives a speed of 13 across and 0 down.
        const double dx = cell_x(blank) - t->x, dy = cell_y(blank) - t->y;
        tap(t);
        EXPECT_EQ(t->hspeed, dx / kCellSize * 13) << "only toward the blank";
        EXPECT_EQ(t->vspeed, dy / kCellSize * 13);
        EXPECT_EQ(s().state().can_select, 0);
        std::vector<double> travelled;
        // The tap has already run frame 1, so each round measures before it steps, and the last
        // one does not step past the landing.
        for (int f = 1; f <= 11; ++f) {
            travelled.push_back(std::abs(t->x - cell_x(cell)) + std::abs(t->y - cell_y(cell)));
            if (f < 11) s().step();
        }
        // Ten frames of 13 make 130; the eleventh covers only the 3 left, where a full step would
        // overshoot to 143.
        EXPECT_EQ(travelled, (std::vector<double>{13, 26, 39, 52, 65, 78, 91, 104, 117, 130, 133})) << cell;
        EXPECT_EQ(t->hspeed, 0);
        EXPECT_EQ(t->vspeed, 0);
        Board after = before;
        std::swap(after[size_t(cell)], after[size_t(blank)]);
        EXPECT_EQ(board_of(s()), after) << "the tile lies on the blank cell's origin and no other tile moved";
        EXPECT_EQ(controller(s())->tries, tries + 1);
        EXPECT_EQ(s().engine().audio().plays("snd_back"), backs + 1);
    }
    GameFixture g;
};

TEST_F(SlidingPuzzle, EveryShuffleCanBeSolvedAndEachVisitShufflesAnew) {
    Session& s = enter_game(g, "room_game_puzzle");
    std::set<Board> seen;
    for (int visit = 0; visit < 40; ++visit) {
        const Board b = board_of(s);
        ASSERT_EQ(b[0], 0) << "every tile on a cell origin";
        EXPECT_EQ(tiles(s).size(), 8u);
        std::set<int> numbers(b.begin() + 1, b.end());
        // Nine cells holding nine different numbers leave no room for a duplicate or a second
        // blank.
        EXPECT_EQ(numbers, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8})) << "each tile once, one blank cell";
        EXPECT_TRUE(solvable(b)) << visit;
        seen.insert(b);
        s.engine().goto_room("room_game_puzzle");
        s.step();
    }
    // A random shuffle may repeat a board, so not all 40 have to differ.
    EXPECT_GT(seen.size(), 30u);
}

TEST_F(SlidingPuzzle, WallsRingTheBoardWithoutReachingOntoIt) {
    Session& s = enter_game(g, "room_game_puzzle");
    std::vector<Box> walls;
    for (Instance* i : s.engine().all_instances())
        if (i->name() == "obj_puzzle_wall") walls.push_back(i->bbox());
    // Three along each of the four sides; the corners need none, because tiles move only across or
    // down.
    ASSERT_EQ(walls.size(), 12u);
    auto overlaps = [](const Box& a, const Box& b) {
        // Strict comparisons, so boxes that merely share an edge do not overlap; walls may touch
        // the board.
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    };
    // Three cells of 133 pixels each way: 40 + 399 = 439 and 133 + 399 = 532.
    const Box board{40, 133, 439, 532};
    for (const Box& w : walls) {
        EXPECT_EQ(w.right - w.left, 133);
        EXPECT_EQ(w.bottom - w.top, 133);
        EXPECT_FALSE(overlaps(w, board));
    }
    // A tile on any edge cell, nudged one pixel off the board, meets a wall.
    for (int cell = 1; cell <= 9; ++cell) {
        const double x = cell_x(cell), y = cell_y(cell);
        std::vector<Box> nudged;
        // Each box is the tile's own square moved by one pixel. A corner cell is tried in two
        // directions, cell 1 up and left, and the middle cell in none.
        if (cell <= 3) nudged.push_back({x, y - 1, x + 133, y + 132});
        if (cell >= 7) nudged.push_back({x, y + 1, x + 133, y + 134});
        if (cell % 3 == 1) nudged.push_back({x - 1, y, x + 132, y + 133});
        if (cell % 3 == 0) nudged.push_back({x + 1, y, x + 134, y + 133});
        for (const Box& n : nudged) {
            bool met = false;
            for (const Box& w : walls) met = met || overlaps(n, w);
            EXPECT_TRUE(met) << "cell " << cell;
        }
    }
}

TEST_F(SlidingPuzzle, ATileWithNoBlankNeighbourDoesNothing) {
    Session& s = play();
    const Board b = board_of(s);
    const int blank = blank_of(b);
    // A blank has at most four neighbours among the eight tiles, so there is one out of its reach
    // for every shuffle.
    const std::vector<int> near_blank = neighbours(blank);
    par_puzzle_moveable* far = nullptr;
    for (int c = 1; c <= 9; ++c)
        if (c != blank && std::find(near_blank.begin(), near_blank.end(), c) == near_blank.end()) far = tile_at(c);
    ASSERT_NE(far, nullptr);
    tap(far);
    // Longer than the 11 frames of a slide, so a tile wrongly set moving would have landed
    // elsewhere by now.
    s.step(15);
    EXPECT_EQ(board_of(s), b);
    EXPECT_EQ(far->hspeed, 0);
    EXPECT_EQ(far->vspeed, 0);
    EXPECT_EQ(s.engine().audio().plays("snd_back"), 0);
    EXPECT_EQ(controller(s)->tries, 0);
    EXPECT_EQ(s.state().can_select, 1) << "the player may go on at once";
}

TEST_F(SlidingPuzzle, NoOtherTileTakesATapWhileOneSlides) {
    Session& s = play();
    const Board b = board_of(s);
    const int blank = blank_of(b);
    const std::vector<int> movable = neighbours(blank);
    ASSERT_GE(movable.size(), 2u);
    par_puzzle_moveable* first = tile_at(movable[0]);
    par_puzzle_moveable* second = tile_at(movable[1]);
    tap(first);
    // The second tap comes at most four frames into the first slide, well before it lands.
    s.step();
    tap(second);
    EXPECT_EQ(second->hspeed, 0);
    EXPECT_EQ(second->vspeed, 0);
    // Enough for the first tile to land, and to show that the refused tap was not kept for later.
    s.step(12);
    Board after = b;
    std::swap(after[size_t(movable[0])], after[size_t(blank)]);
    EXPECT_EQ(board_of(s), after);
    EXPECT_EQ(controller(s)->tries, 1);
    EXPECT_EQ(s.engine().audio().plays("snd_back"), 1);
}

TEST_F(SlidingPuzzle, ASlideStandsStillUnderTheAbortDialogAndLandsAfterIt) {
    Session& s = play();
    const Board b = board_of(s);
    const int blank = blank_of(b);
    const int cell = neighbours(blank)[0];
    par_puzzle_moveable* t = tile_at(cell);
    tap(t);
    s.step(3);
    s.back();
    s.step();
    ASSERT_NE(find(s, "obj_pause_game_exit"), nullptr);
    const double x = t->x, y = t->y;
    // The tap's frame and three more make 4 × 13 = 52; the frame that opened the dialog must add
    // nothing.
    EXPECT_EQ(std::abs(x - cell_x(cell)) + std::abs(y - cell_y(cell)), 52);
    s.step(30);
    EXPECT_EQ(t->x, x);
    EXPECT_EQ(t->y, y);
    s.back();
    // 81 pixels are left: six frames of 13 and a last one of 3, so the slide must resume in the
    // very frame that closes the dialog.
    s.step(7);
    EXPECT_EQ(t->x, cell_x(blank));
    EXPECT_EQ(t->y, cell_y(blank));
    EXPECT_EQ(s.state().can_select, 1);
    EXPECT_EQ(controller(s)->tries, 1);
}

TEST_F(SlidingPuzzle, SolvedFromTheMenuEveryMoveIsATryAndTheWholeScoreIsPaidOut) {
    g.write_save("[player]\ncoins=40\ngame_record2=100\n");
    Session& s = g.start();
    ASSERT_TRUE(play_from_the_menu(s, "obj_game_puzzle", "room_game_puzzle"));
    s.step(kBannerFrames + 1);

    const std::vector<int> taps = solution(board_of(s));
    // Also catches the empty list that solution() gives for a board that cannot be solved.
    ASSERT_GT(taps.size(), 3u);
    for (size_t i = 0; i < taps.size(); ++i) {
        slide(taps[i]);
        EXPECT_EQ(finish_overlay(s) != nullptr, i + 1 == taps.size()) << "the win test runs as each move ends";
        // A failed ASSERT in slide() leaves only slide(), and the remaining taps make sense only
        // on the expected board.
        if (HasFailure()) return;
    }
    par_finish_game* f = finish_overlay(s);
    ASSERT_NE(f, nullptr);
    // Unlike after an ordinary slide, selection stays locked once the board is solved.
    EXPECT_EQ(s.state().can_select, 0);
    EXPECT_EQ(f->tries, double(taps.size()));
    const double score = game_score_for(200, f->time, double(taps.size()));
    EXPECT_EQ(f->game_score, score);
    EXPECT_EQ(g.saved("player", "game_record2"), score);
    ASSERT_TRUE(run_until_exists(s, "obj_gamefinish_ok", 400));
    // Further frames in which a second finish or button would show up.
    s.step(60);
    EXPECT_EQ(count_named(s, "obj_finish_game_puzzle"), 1) << "one finish, however the last tile landed";
    EXPECT_EQ(count_named(s, "obj_gamefinish_ok"), 1);
    // The full score is added to the 40 coins, not just its gain over the old record of 100.
    EXPECT_EQ(s.state().coin, 40 + score);
    EXPECT_EQ(g.saved("player", "coins"), 40 + score);
    ASSERT_TRUE(tap_on(s, "obj_gamefinish_ok"));
    ASSERT_TRUE(s.run_until_room("room_game_menu", 5));
    EXPECT_EQ(s.state().game_record2, score);
}

}  // namespace
}  // namespace sw::test
