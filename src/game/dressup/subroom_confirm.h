// The confirm button of a sub-room that edits the outfit (the colour rooms, the
// skin tone room): it unfolds, and a press hands the room its choice to keep.
#pragma once
#include "../../engine/instance.h"

namespace sw {

class par_subroom_confirm : public Instance {
    SW_PARENT(par_subroom_confirm, Instance)
public:
    bool disappear = false, enable = false, confirm = false;
    void on_create() override;
    void on_step() override;
    void on_pressed() override;

protected:
    // Whether the room has what the confirm would keep; until then it shows but stays off.
    virtual bool ready() const { return true; }
};

}  // namespace sw
