// The main menu, the mini-game menu and their big buttons.
#pragma once
#include "../../engine/instance.h"

namespace sw {

// The main menu: the character's half-size preview with the diamond display over it.
class obj_room_menu : public Instance {
    SW_OBJECT(obj_room_menu, Instance)
public:
    void on_create() override;
    void on_draw() override;
    void on_back() override;
};

class obj_room_game_menu : public Instance {
    SW_OBJECT(obj_room_game_menu, Instance)
public:
    void on_draw() override;
    void on_back() override;
};

// The big buttons share one behaviour; each row of the table below is one of them.
struct BigButtonRow {
    const char* name;
    const char* sprite;
    const char* next;
    double start_position;  // along the float path, as a fraction
    int record;             // which best score the button shows, 0 for none
};

class par_big_button : public Instance {
    SW_PARENT(par_big_button, Instance)
public:
    bool destroy_ = false;  // while leaving
    bool enabled = true;
    const BigButtonRow* row = nullptr;
    void on_create() override;
    void on_step() override;
    void on_pressed() override;
    void on_draw() override;
};

// One object type per row (obj_big_button_play, obj_big_button_dressup,
// obj_game_button_letter_match, obj_game_puzzle).
const ObjectType& big_button_type(const char* name);

class Game;
// Asks for what the main menu draws first (backdrop, preview, figure, big buttons)
// to be made ready before the menu opens.
void main_menu_prefetch(Game& game);

}  // namespace sw
