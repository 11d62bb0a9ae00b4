// The daily gift: a pulsing present on the main menu while a gift is due. Opening it
// schedules tomorrow's reminder, records when the next gift is due, and announces a
// random prize that the OK button pays out.
#pragma once
#include "../ui/dialog.h"

namespace sw {

// Where the box stands on the main menu.
constexpr double kGiftX = 120, kGiftY = 672;

class obj_open_gift : public Instance {
    SW_OBJECT(obj_open_gift, Instance)
public:
    double pulse = 0.8;
    bool pulse_up = true;
    void on_create() override;
    void on_step() override;
    void on_pressed() override;
    void on_destroy() override;
};

// "Congratulations! You got#N diamonds", or, when the save file would not take the
// gift, that it is kept for later.
class obj_get_reward : public par_pause {
    SW_OBJECT(obj_get_reward, par_pause)
public:
    static constexpr const char* kUnsavedMessage = "Sorry, your gift could not#be saved. Please try again.";
    double prize = 0;
    bool unsaved = false;
    void on_create() override;
    void on_draw() override;
};

class obj_gift_ok : public par_pause_button {
    SW_OBJECT(obj_gift_ok, par_pause_button)
public:
    void on_create() override { set_sprite("spr_pause_ok"); }
    void on_released() override;
};

}  // namespace sw
