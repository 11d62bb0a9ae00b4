// The skin tone room: one slider sets the tone, shown live on the head with the
// current hijab; the confirm stores it in the outfit, the back key keeps the old one.
#pragma once
#include "subroom.h"
#include "subroom_confirm.h"

namespace sw {

class obj_room_dressup_skin : public par_subroom {
    SW_OBJECT(obj_room_dressup_skin, par_subroom)
public:
    double skin = 0;  // the tone being edited
    void on_room_start() override;
    void on_step() override;

protected:
    double start_level() const override { return 0; }
    const char* confirm_room() const override { return "room_dressup_main"; }
    const char* back_room() const override { return "room_dressup_main"; }
    void dismiss_controls() override;
    void commit() override;
    void draw_content() override;
};

class obj_select_skin : public Instance {
    SW_OBJECT(obj_select_skin, Instance)
public:
    bool disappear = false, enable = false;
    void on_create() override;
    void on_step() override;
    void on_held() override;
    void on_draw() override;
};

// Enabled only once the slider is there to set the tone.
class obj_skin_confirm : public par_subroom_confirm {
    SW_OBJECT(obj_skin_confirm, par_subroom_confirm)

protected:
    bool ready() const override;
};

}  // namespace sw
