// The six item rooms: a row of item buttons of one category on the sub-room frame,
// scrolled sideways by dragging; which items there are, what they cost and what a
// tap on each does comes from the catalogue. Priced items are bought in the buy
// dialog, or refused in the not-enough-diamonds dialog; a purchase the save file
// cannot take is not paid, and its own dialog says so.
#pragma once
#include <string>

#include "../state/ownership.h"
#include "../ui/dialog.h"
#include "subroom.h"

namespace sw {

enum class Category { Hijab, Abaya, Bag, Glass, Shoes, Background };

// How a button answers a release on it.
enum class ItemKind {
    FreeVariant,    // records itself on every release, leads on on a tap
    Priced,         // free, owned or locked: acts only on a tap, by its current price
    NoItem,         // the no-bag and no-glasses buttons: take the item off on every release
    FreeBackdrop,   // sets the backdrop on every release, back to the hub on a tap
    PricedBackdrop  // as Priced, for the three special backdrops
};

struct ItemRow {
    std::string name;    // obj_btn_hijabA1B3 ...
    std::string sprite;  // spr_btn_hijabA1B3 ...
    Category category;
    ItemKind kind;
    double price, a, b, c;
    int row, col;  // its entry in the ownership table (0 = none)
};

// The controller of an item room.
class par_item_room : public par_subroom {
    SW_PARENT(par_item_room, par_subroom)
public:
    double clicked = 0, pos = 0;
    double left_button = 0, right_button = 0;
    OwnershipTable table;
    Category category = Category::Hijab;

    void on_room_start() override;
    void on_global_pressed() override;
    void on_global_released() override;
    void on_step() override;
    void on_wheel(double dx, double dy) override;

protected:
    double start_level() const override { return 0; }
    const char* confirm_room() const override { return "room_dressup_main"; }
    const char* back_room() const override { return "room_dressup_main"; }
    void dismiss_controls() override;
};

// Every item button of every category.
class par_item_buttons : public Instance {
    SW_PARENT(par_item_buttons, Instance)
public:
    const ItemRow* item = nullptr;
    std::string target_room;
    double enable = 0, disappear = 0, confirm = 0;
    double mouse_xx = 0, mouse_yy = 0;
    double alpha_max = 1;
    double price = 0, a = 0, b = 0, c = 0;

    void on_create() override;
    void on_alarm(int index) override;
    void on_step() override;
    void on_pressed() override;
    void on_released() override;
    void on_destroy() override;
    void on_draw() override;

private:
    bool tap() const;
    void choose();  // the base tap handling: the chosen one leads on 10 frames later
    void record();  // writes the item into the pending choice, or the backdrop
};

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
// locked and nothing is paid.
class obj_buy_unsaved : public par_pause {
    SW_OBJECT(obj_buy_unsaved, par_pause)
public:
    static constexpr const char* kMessage = "Sorry, this purchase could not#be saved. Your diamonds are safe.";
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

// The object types of the item rooms (controllers and buttons) and their rooms.
void add_item_rooms(class Engine& engine);
const ObjectType* item_type(const std::string& name);

}  // namespace sw
