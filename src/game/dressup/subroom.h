// The frame every dress-up sub-room runs on: a transition level that slides a
// translucent blue panel in from the right over the darkened character, the back
// key (taken only with the panel fully in), and leaving when the level falls to 0.
#pragma once
#include "../../engine/instance.h"

namespace sw {

class par_subroom : public Instance {
    SW_PARENT(par_subroom, Instance)
public:
    par_subroom() { depth = 100; }
    double effect = 0;   // the transition level, 0..100
    bool ending = false;   // once the room is being left
    bool confirm = false;  // when leaving: confirmed, rather than by the back key
    bool enable = true;    // while the back key may act

    void on_room_start() override;
    void on_back() override;
    void on_draw() override;
    // The confirm was pressed: the controls go, the room's choice is kept in the
    // outfit and the room is left towards its confirm room.
    void keep_choice();

protected:
    // What each sub-room gives the frame.
    virtual double start_level() const = 0;
    virtual const char* confirm_room() const = 0;
    virtual const char* back_room() const = 0;
    virtual void dismiss_controls() = 0;
    virtual void commit() {}
    virtual void draw_content() {}
    // Raises the level, or lowers it while leaving and changes room at 0.
    void level_step();
};

}  // namespace sw
