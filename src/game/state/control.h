// The pieces that live across screens: the global controller that moves the
// diamond counter and hears notifications, the diamond display, and the quit question.
#pragma once
#include "../../engine/instance.h"

namespace sw {

class Game;

// Lives for the whole run. Moves the shown diamond count toward the balance (up by
// 10 a frame with a coin sound every third frame, down by 50 a frame, silently) and
// handles notification answers, among them the daily-gift reminder.
class obj_control : public Instance {
    SW_OBJECT(obj_control, Instance)
public:
    int step = 0;
    void on_create() override;
    void on_step() override;
    void on_async(const AsyncEvent& e) override;
    void on_draw() override {}
};

// Asks "Do you really want to quit?" on the back key in the first room.
class obj_exit : public Instance {
    SW_OBJECT(obj_exit, Instance)
public:
    void on_create() override;
    void on_back() override;
    void on_async(const AsyncEvent& e) override;
    void on_draw() override {}
};

// The diamond counter in the top-left corner, at the drawing opacity in force.
void interface_draw(Game& game);
// The same, shifted left by `dx` pixels (the finish screen slides it away).
void interface_draw_at(Game& game, double dx);

// The game-start duty of the start-up object: load the state, create the global
// controller, start the menu music.
void start_up(Game& game);

}  // namespace sw
