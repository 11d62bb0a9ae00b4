// The abort-game dialog: the back key in a mini-game asks whether to give the game
// up. The game stands frozen beneath it; no (or the back key again) plays on
// exactly where it stood, yes leaves for the mini-game menu without a score.
#pragma once
#include "../ui/dialog.h"

namespace sw {

class obj_pause_game_exit : public par_pause {
    SW_OBJECT(obj_pause_game_exit, par_pause)
public:
    // The panel as it stood when the dialog opened.
    double effect = 0;
    int time = 0, tries = 0;
    void on_create() override;
    void on_draw() override;
};

// Gives the game up: the menu music comes back and the mini-game menu follows.
class obj_pause_game_yes : public par_pause_button {
    SW_OBJECT(obj_pause_game_yes, par_pause_button)
public:
    void on_create() override { set_sprite("spr_pause_yes"); }
    void on_pressed() override;
};

}  // namespace sw
