// The purchase dialogs of the item rooms. A purchase the save file cannot take is
// not paid, and its own dialog says so.
#pragma once
#include <string>

#include "../ui/dialog.h"

namespace sw {

// "Do you want to buy this item# for N diamonds?"
class obj_buy : public par_pause {
    SW_OBJECT(obj_buy, par_pause)
public:
    double item_price = 0;
    std::string item_section, item_key;
    void on_create() override;
    void on_draw() override;
};

// "Sorry, you don't have enough#Diamonds to afford this purchase."
class obj_buy_failed : public par_pause {
    SW_OBJECT(obj_buy_failed, par_pause)
public:
    void on_create() override;
    void on_draw() override;
};

// "Sorry, this purchase could not#be saved. Your diamonds are safe."
// Opened instead of the purchase when the save file would not take it: the item stays
// locked and nothing is paid. Opened too, with kUnreadMessage, instead of the buy
// dialog when the room could not read which items are owned, so that nothing the
// player may already own is sold again.
class obj_buy_unsaved : public par_pause {
    SW_OBJECT(obj_buy_unsaved, par_pause)
public:
    static constexpr const char* kMessage = "Sorry, this purchase could not#be saved. Your diamonds are safe.";
    static constexpr const char* kUnreadMessage = "Sorry, your items could not#be read. Please try again.";
    const char* message = kMessage;
    void on_create() override;
    void on_draw() override;
};

class obj_buy_yes : public par_pause_button {
    SW_OBJECT(obj_buy_yes, par_pause_button)
public:
    void on_create() override { set_sprite("spr_pause_yes"); }
    void on_released() override;
};

class obj_buy_no : public par_pause_button {
    SW_OBJECT(obj_buy_no, par_pause_button)
public:
    void on_create() override { set_sprite("spr_pause_no"); }
    void on_released() override;
};

class obj_buy_ok : public par_pause_button {
    SW_OBJECT(obj_buy_ok, par_pause_button)
public:
    void on_create() override { set_sprite("spr_pause_ok"); }
    void on_released() override;
};

}  // namespace sw
