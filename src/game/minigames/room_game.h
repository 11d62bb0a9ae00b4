// The frame both mini-games run in: the room controller that swaps the music,
// counts time and tries, draws the bottom panel and opens the abort dialog, and the
// parent of every piece of a game, which the dialogs freeze and photograph.
#pragma once
#include "../../engine/instance.h"
#include "../state/state.h"

namespace sw {

class Game;

// What sets one mini-game apart from the other inside the common frame.
struct MiniGame {
    const char* name;         // "letter_match" or "puzzle": the suffix of its type names
    const char* instruction;  // shown by the start banner before "Ready?"
    double score_base;        // B in the score
    double GameState::*record;
    const char* record_key;   // in section "player"
    bool diamonds_fade;       // the diamond display fades in with the panel
};

extern const MiniGame kLetterMatch;
extern const MiniGame kPuzzle;

// Everything of a game that the abort dialog and the finish overlay freeze: the
// cards, tiles and walls, the room controller and the start banner.
class par_game : public Instance {
    SW_PARENT(par_game, Instance)
};

// The controller of a mini-game room. Timer 0 counts whole 45-frame periods of
// play into `time`; the games raise `tries`; `effect` slides the panel in.
class par_room_game : public par_game {
    SW_PARENT(par_room_game, par_game)
public:
    par_room_game() { depth = 100; }  // under the pieces: the board backdrop lies beneath the tiles
    const MiniGame* game = nullptr;
    int time = 0, tries = 0;  // frames of play, and tries
    double effect = 0;

    void on_room_start() override;
    void on_room_end() override;
    void on_alarm(int index) override;
    void on_draw() override;
    void on_back() override;

protected:
    // The game's own set-up, after the common steps of the room start.
    virtual void set_up() {}
    // Drawn between the panel and the diamond display.
    virtual void draw_board() {}
};

// The bottom panel sliding in from the right at `level`, its white strip and the
// time and tries; the dialogs draw it too, at the level and values they copied.
void draw_game_panel(Game& game, double level, int time, int tries);

// Fades `from` out (it plays on, silent) and starts `to` from its beginning,
// fading it in over half a second.
void swap_music(Game& game, const char* from, const char* to);
inline void swap_music_into_game(Game& game) { swap_music(game, "snd_music0", "snd_music1"); }
inline void swap_music_out_of_game(Game& game) { swap_music(game, "snd_music1", "snd_music0"); }

// The one room controller of the current game room, or null.
par_room_game* room_game_of(const Instance& any);

}  // namespace sw
