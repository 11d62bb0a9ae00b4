// The item buttons: one family of object types, a row of the catalogue each. A tap
// records a free or owned item and leads on to its colour room; a priced one opens
// the buy dialog, or the not-enough-diamonds dialog.
#pragma once
#include <string>

#include "../../engine/instance.h"
#include "../state/categories.h"

namespace sw {

class Draw;
class Game;

// An item button's row of the catalogue, made from its category's table.
struct ItemRow {
    std::string name;    // obj_btn_hijabA1B3 ...
    std::string sprite;  // spr_btn_hijabA1B3 ...
    Category category;
    ItemKind kind;
    double price, a, b, c;
    int row, col;  // its entry in the ownership table (0 = none)
};

// Every item button of every category.
class par_item_buttons : public Instance {
    SW_PARENT(par_item_buttons, Instance)
public:
    const ItemRow* item = nullptr;
    std::string target_room;
    bool enable = false, disappear = false, confirm = false;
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

// A locked item's price under its picture, in the diamond font.
void draw_price(Draw& d, Game& g, double price, double x, double y, double alpha);

}  // namespace sw
