// The promotion screen between the title and the main menu: a poster that opens
// the free edition in the store, and a skip button on to the menu.
#pragma once
#include "../../engine/instance.h"

namespace sw {

class obj_skipads : public Instance {
    SW_OBJECT(obj_skipads, Instance)
public:
    void on_create() override { set_sprite("spr_skipads"); }
    void on_pressed() override;
};

class obj_adsbig : public Instance {
    SW_OBJECT(obj_adsbig, Instance)
public:
    void on_create() override;
    void on_pressed() override;
};

}  // namespace sw
