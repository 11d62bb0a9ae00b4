// The finish screen: the design full size with two watermarks, and four buttons:
// share, save (a PNG in the SD card's folder), reset (after asking) and confirm
// (stores the outfit and goes to the main menu). The back key returns to the hub.
#pragma once
#include <string>

#include "../ui/dialog.h"
#include "design_picture.h"

namespace sw {

class obj_room_finish : public Instance {
    SW_OBJECT(obj_room_finish, Instance)
public:
    obj_room_finish() { depth = 100; }
    double effect = 0;     // the transition level, 0..100
    // How the screen stands: staying, or leaving by the back key or by the confirm.
    enum class Leaving { Staying, ByBack, ByConfirm };
    bool enable = false;  // while the back key may act
    Leaving disappear = Leaving::Staying;
    void on_create() override;
    void on_room_start() override;
    void on_step() override;
    void on_back() override;
    void on_draw() override;
};

// The four buttons hidden, shown, disabled, frozen and copied together.
class par_finish_buttons : public Instance {
    SW_PARENT(par_finish_buttons, Instance)
public:
    bool enable = false;
};

// Share, save and reset slide in from the left with the level.
class par_finish_tab : public par_finish_buttons {
    SW_PARENT(par_finish_tab, par_finish_buttons)
public:
    double effect = 0;
    void on_create() override;
    void on_step() override;
};

class obj_fbtn_share : public par_finish_tab {
    SW_OBJECT(obj_fbtn_share, par_finish_tab)
public:
    void on_create() override;
    void on_pressed() override;
    void on_alarm(int index) override;
};

class obj_fbtn_save : public par_finish_tab {
    SW_OBJECT(obj_fbtn_save, par_finish_tab)
public:
    void on_create() override;
    void on_pressed() override;
    void on_alarm(int index) override;
};

class obj_fbtn_reset : public par_finish_tab {
    SW_OBJECT(obj_fbtn_reset, par_finish_tab)
public:
    void on_create() override;
    void on_pressed() override;
};

class obj_confirm_finish : public par_finish_buttons {
    SW_OBJECT(obj_confirm_finish, par_finish_buttons)
public:
    bool disappear = false, confirm = false;
    void on_create() override;
    void on_step() override;
    void on_pressed() override;
};

// The finish screen's dialogs share their picture: the screen frozen at its level.
class par_finish_dialog : public par_pause {
    SW_PARENT(par_finish_dialog, par_pause)
public:
    double level = 0;
    void on_create() override;
    void on_draw() override;

protected:
    virtual const char* message() const = 0;
};

class obj_pause_reset : public par_finish_dialog {
    SW_OBJECT(obj_pause_reset, par_finish_dialog)
public:
    void on_create() override;
    const char* message() const override { return "Do you want#to reset to the default design?"; }
};

class obj_pause_save : public par_finish_dialog {
    SW_OBJECT(obj_pause_save, par_finish_dialog)
public:
    void on_create() override;
    const char* message() const override { return "File is saved successfully on SDCard."; }
};

class obj_pause_save_fail : public par_finish_dialog {
    SW_OBJECT(obj_pause_save_fail, par_finish_dialog)
public:
    void on_create() override;
    const char* message() const override { return "SDCard is required.#Unable to Save the File to SDCard"; }
};

// Told instead of the main menu when the confirmed design could not be stored; its
// OK leads on to the menu all the same.
class obj_pause_design_unsaved : public par_finish_dialog {
    SW_OBJECT(obj_pause_design_unsaved, par_finish_dialog)
public:
    static constexpr const char* kMessage = "Sorry, your design could not#be saved. Please try again.";
    void on_create() override;
    const char* message() const override { return kMessage; }
};

class obj_pause_design_unsaved_ok : public par_pause_button {
    SW_OBJECT(obj_pause_design_unsaved_ok, par_pause_button)
public:
    void on_create() override { set_sprite("spr_pause_ok"); }
    void on_pressed() override;
};

class obj_pause_reset_yes : public par_pause_button {
    SW_OBJECT(obj_pause_reset_yes, par_pause_button)
public:
    void on_create() override { set_sprite("spr_pause_yes"); }
    void on_pressed() override;
};

class obj_pause_reset_no : public par_pause_button {
    SW_OBJECT(obj_pause_reset_no, par_pause_button)
public:
    void on_create() override { set_sprite("spr_pause_no"); }
    void on_pressed() override;
};

class obj_pause_save_ok : public par_pause_button {
    SW_OBJECT(obj_pause_save_ok, par_pause_button)
public:
    void on_create() override { set_sprite("spr_pause_ok"); }
    void on_pressed() override;
};

// What the finish screen's save and share buttons do once the buttons are hidden.
void save_screenshot(Game& game);
void share_screenshot(Game& game);

}  // namespace sw
