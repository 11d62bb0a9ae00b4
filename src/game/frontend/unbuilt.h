// The rooms the menus lead to before their own screens exist: the chosen backdrop,
// the diamond display, and the back key leading home.
#pragma once
#include "../../engine/instance.h"

namespace sw {

class obj_room_unbuilt : public Instance {
    SW_OBJECT(obj_room_unbuilt, Instance)
public:
    void on_room_start() override;
    void on_draw() override;
    void on_back() override;
};

}  // namespace sw
