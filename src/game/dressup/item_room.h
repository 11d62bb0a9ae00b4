// The controller of an item room: the row of item buttons on the sub-room frame,
// dragged sideways with the finger or the mouse wheel, and which items are owned.
#pragma once
#include "../state/ownership.h"
#include "subroom.h"

namespace sw {

// The controller of an item room.
class par_item_room : public par_subroom {
    SW_PARENT(par_item_room, par_subroom)
public:
    bool clicked = false;
    double pos = 0;
    double left_button = 0, right_button = 0;
    OwnershipTable table;
    Category category = Category::Hijab;

    void on_room_start() override;
    void on_global_pressed() override;
    void on_global_released() override;
    void on_step() override;
    void on_wheel(double dx, double dy) override;

protected:
    double start_level() const override { return 0; }
    const char* confirm_room() const override { return "room_dressup_main"; }
    const char* back_room() const override { return "room_dressup_main"; }
    void dismiss_controls() override;
};

// The controller of the current item room, if there is one.
par_item_room* item_room_of(const Instance& i);

}  // namespace sw
