/*
 * Turns the category table into object types and rooms: a catalogue row and a button type for each
 * item, a controller type for each category, then a room that holds the controller and its
 * buttons. The tables are built on first use and kept until the program ends, because the types
 * point at rows and at other types by address. When a room starts, its controller finds its
 * category through its type's row and fills the ownership table before the shared start runs.
 */
#include "item_rooms.h"

#include <deque>
#include <vector>

#include "../../engine/engine.h"
#include "../game.h"
#include "item_buttons.h"
#include "item_room.h"

namespace sw {

namespace {

// Every item button of every category, in the order of the category table.
std::vector<ItemRow> make_catalogue() {
    std::vector<ItemRow> v;
    for (const CategoryRow& cat : categories())
        for (const ItemCell& item : cat.items) {
            const std::string name = cat.item_name(item);
            // The eight characters of the prefix are cut and replaced, so obj_btn_hijabA1B3 gives
            // spr_btn_hijabA1B3. A name shorter than the prefix would make substr throw.
            v.push_back(ItemRow{name, "spr_btn_" + name.substr(std::string("obj_btn_").size()), cat.category,
                                cat.kind_of(item), item.price, item.a, item.b, item.c, item.row, item.col});
        }
    return v;
}

const std::vector<ItemRow>& catalogue() {
    static const std::vector<ItemRow> rows = make_catalogue();
    return rows;
}

class ItemButton final : public par_item_buttons {};

class ItemRoomController final : public par_item_room {
public:
    void on_room_start() override {
        if (auto* r = static_cast<const CategoryRow*>(type().row)) {
            category = r->category;
            init_ownership(game_of(*this), category, table);
        }
        par_item_room::on_room_start();
    }
};

struct Types {
    // Buttons hold pointers into parents. A deque leaves its elements in place as it grows at the
    // end, where a vector could move them and break those pointers.
    std::deque<ObjectType> parents, buttons, controllers;
};

const Types& types() {
    static const Types t = [] {
        Types out;
        for (const CategoryRow& c : categories())
            out.parents.push_back(ObjectType{c.button_parent, &par_item_buttons::static_type(), nullptr});
        out.controllers = row_types<ItemRoomController, par_item_room>(
            categories(), [](const CategoryRow& c) { return c.room_controller; });
        // The parents must be complete by now, and they are indexed by the category's number, so
        // the category table has to stand in the order of the enum.
        for (const ItemRow& r : catalogue())
            out.buttons.push_back(ObjectType{r.name, &out.parents[size_t(r.category)], maker<ItemButton>(), &r});
        return out;
    }();
    return t;
}

// Item buttons stand in columns 150 px apart; a room of more than nine has three
// rows and scrolls, a smaller one fills three columns from the middle.
std::vector<Point> layout(int n) {
    std::vector<Point> out;
    // With 5 items there are 2 rows and top is 320, so item 4 stands at (240, 500) and the rows
    // centre on y 410. With 10 items top is 230 and the columns fill downwards, so item 4 stands
    // at (240, 410).
    const int rows = n > 9 ? 3 : (n + 2) / 3;
    const double top = n > 9 ? 230 : 410 - (rows - 1) * 90;
    for (int i = 0; i < n; ++i) {
        const int col = n > 9 ? i / 3 : i % 3, row = n > 9 ? i % 3 : i / 3;
        out.push_back({90 + col * 150.0, top + row * 180.0});
    }
    return out;
}


}  // namespace

const ObjectType* item_type(const std::string& name) {
    for (const ObjectType& t : types().buttons)
        if (t.name == name) return &t;
    for (const ObjectType& t : types().controllers)
        if (t.name == name) return &t;
    return nullptr;
}

void add_item_rooms(Engine& engine) {
    const Types& t = types();
    for (const CategoryRow& c : categories()) {
        RoomDef room{c.room, "", kBlack, {Placement{&t.controllers[size_t(c.category)], 0, 0, {}}}};
        std::vector<const ObjectType*> buttons;
        for (const ObjectType& b : t.buttons)
            if (static_cast<const ItemRow*>(b.row)->category == c.category) buttons.push_back(&b);
        const auto places = layout(int(buttons.size()));
        for (size_t i = 0; i < buttons.size(); ++i) room.instances.push_back(Placement{buttons[i], places[i].x, places[i].y, {}});
        engine.add_room(std::move(room));
    }
}

}  // namespace sw
