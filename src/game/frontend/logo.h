// The studio's logo in the first room: it fades in, holds and fades out, then the
// title follows. On game start it also brings the game up (state, controller, music).
#pragma once
#include "../../engine/instance.h"

namespace sw {

class obj_logo : public Instance {
    SW_OBJECT(obj_logo, Instance)
public:
    double alpha = -5;  // the fade level; the image shows it clamped to 0..1
    bool disappear = false;
    void on_create() override;
    void on_game_start() override;
    void on_step() override;
    void on_draw() override;
};

}  // namespace sw
