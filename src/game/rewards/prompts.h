// Now and then, while online, the game asks for a rating, a visit to the maker's
// page, or a share: on every third creation of this controller, 1000 frames after
// it. Which question comes next, and the count, live in popup.ini.
#pragma once
#include "../../engine/instance.h"

namespace sw {

class obj_popups : public Instance {
    SW_OBJECT(obj_popups, Instance)
public:
    double question = 0;
    int review = -1;  // id of the question asked; -1 while none
    bool asked = false;
    void on_create() override;
    void on_alarm(int index) override;
    void on_async(const AsyncEvent& e) override;
    void on_draw() override {}
};

}  // namespace sw
