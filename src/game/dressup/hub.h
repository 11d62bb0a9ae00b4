// The dress-up hub: the character over her backdrop, the category wheel along the
// left edge that the player drags and taps, the confirm button that leads to the
// finish screen, and the abort-design dialog on the back key.
#pragma once
#include "../../engine/instance.h"
#include "../ui/dialog.h"

namespace sw {

class obj_room_dressup_main : public Instance {
    SW_OBJECT(obj_room_dressup_main, Instance)
public:
    obj_room_dressup_main() { depth = 100; }
    bool clicked = false;  // while the wheel is dragged
    double pos = 0;      // the pointer's y in the previous frame
    void on_room_start() override;
    void on_global_pressed() override;
    void on_global_released() override;
    void on_step() override;
    void on_back() override;
    void on_wheel(double dx, double dy) override;
    void on_draw() override;
};

// A button of the wheel: the skin, or a category of the table.
struct WheelRow {
    const char* name;
    const char* sprite;
    const char* target_room;
};

// A category button of the wheel; each row of its table is one object type.
class par_mbtn : public Instance {
    SW_PARENT(par_mbtn, Instance)
public:
    const char* target_room = "";
    bool enable = true, disappear = false;
    double mouse_xx = 0, mouse_yy = 0;
    double alpha_max = 1;
    void on_create() override;
    void on_pressed() override;
    void on_released() override;
    void on_step() override;
    void on_destroy() override;
    void on_draw() override;
};

// The category buttons' object types, in the order of the wheel.
const ObjectType& category_type(int index);
int wheel_size();

class obj_mbtn_confirm : public Instance {
    SW_OBJECT(obj_mbtn_confirm, Instance)
public:
    bool disappear = false, enable = false, confirm = false;
    void on_create() override;
    void on_step() override;
    void on_released() override;
};

// "Do you want#to abort your current design?"
class obj_pause_exit : public par_pause {
    SW_OBJECT(obj_pause_exit, par_pause)
public:
    void on_create() override;
    void on_draw() override;
};

// Throws the unconfirmed design away and goes back to the main menu.
class obj_pause_yes : public par_pause_button {
    SW_OBJECT(obj_pause_yes, par_pause_button)
public:
    void on_create() override { set_sprite("spr_pause_yes"); }
    void on_pressed() override;
};

}  // namespace sw
