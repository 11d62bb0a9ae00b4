// Helpers for the mini-game suites: entering a game room on a real session or from the menu,
// reading its controller, cards and tiles, and the sound log.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "game/minigames/card.h"
#include "game/minigames/finish_game.h"
#include "game/minigames/puzzle_tile.h"
#include "game/minigames/room_game.h"
#include "support/harness.h"

namespace sw::test {

// Starts the game and goes straight into a mini-game room, as the mini-game menu
// does; on return the room has just been entered and nothing of it has run a frame.
inline Session& enter_game(GameFixture& g, const std::string& room) {
    Session& s = g.start();
    s.step();
    s.engine().goto_room(room);
    s.step();
    EXPECT_EQ(s.engine().room_name(), room);
    return s;
}

constexpr int kBannerFrames = 270;

// Goes straight into a mini-game and waits out its start banner, so that the
// pieces may be played.
inline Session& enter_game_past_banner(GameFixture& g, const std::string& room) {
    Session& s = enter_game(g, room);
    s.step(kBannerFrames);
    EXPECT_EQ(s.state().can_select, 1);
    return s;
}

// Walks into a mini-game as a player does: from the start to the main menu, its Play
// button, then the game's button on the mini-game menu. True once in `room`.
inline bool play_from_the_menu(Session& s, const std::string& button, const std::string& room) {
    reach_main_menu(s);
    if (!tap_on(s, "obj_big_button_play") || !s.run_until_room("room_game_menu")) return false;
    s.step(12);
    return tap_on(s, button) && s.run_until_room(room);
}


inline par_room_game* controller(Session& s) {
    for (Instance* i : s.engine().all_instances())
        if (i->is<par_room_game>()) return static_cast<par_room_game*>(i);
    return nullptr;
}

inline par_finish_game* finish_overlay(Session& s) {
    for (Instance* i : s.engine().all_instances())
        if (i->is<par_finish_game>()) return static_cast<par_finish_game*>(i);
    return nullptr;
}

inline int count_named(Session& s, const std::string& type_name) {
    int n = 0;
    for (Instance* i : s.engine().all_instances()) n += i->name() == type_name;
    return n;
}

inline std::vector<par_card*> cards(Session& s) {
    std::vector<par_card*> out;
    for (Instance* i : s.engine().all_instances())
        if (i->is<par_card>()) out.push_back(static_cast<par_card*>(i));
    return out;
}

inline std::vector<par_puzzle_moveable*> tiles(Session& s) {
    std::vector<par_puzzle_moveable*> out;
    for (Instance* i : s.engine().all_instances())
        if (i->is<par_puzzle_moveable>()) out.push_back(static_cast<par_puzzle_moveable*>(i));
    return out;
}

// The board as it lies: the tile number in each cell 1 to 9, 0 for the blank;
// -1 in cell 0 if any tile is off a cell origin.
inline std::array<int, 10> board_of(Session& s) {
    std::array<int, 10> b{};
    for (par_puzzle_moveable* t : tiles(s)) {
        bool placed = false;
        for (int c = 1; c <= 9; ++c)
            if (t->x == cell_x(c) && t->y == cell_y(c)) {
                b[size_t(c)] = t->row->home;
                placed = true;
            }
        if (!placed) b[0] = -1;
    }
    return b;
}

// Sound events from the log since `from` (an index into it) that start the sound or change it.
inline std::vector<std::string> sound_events(Session& s, size_t from, const std::string& sound) {
    std::vector<std::string> out;
    const auto& log = s.engine().audio().log();
    for (size_t i = from; i < log.size(); ++i)
        if (log[i].sound == sound) {
            char v[32];
            std::snprintf(v, sizeof v, "%g", log[i].value);
            out.push_back(log[i].what + " " + v);
        }
    return out;
}

// Whether a pixel of the last frame is clearly blue (the bottom panel's colour).
inline bool bluish(Session& s, int x, int y) {
    const Colour c = *s.renderer().screen_pixel(x, y);
    return colour_blue(c) > colour_red(c) + 40;
}

}  // namespace sw::test
