// The dress-up categories, one row each: what the save file calls a garment's values,
// which items there are and what they cost, the sprites it is drawn from, and the
// rooms, buttons and colour room that show it. Every screen that deals with a garment
// reads its row, so a new category is one more row here plus its art.
#pragma once
#include <array>
#include <string>
#include <vector>

namespace sw {

// In the order the save file lists the garments; the backdrop comes last and is not
// worn, so it has no tints, no colour room and no place in the outfit's slots.
enum class Category { Hijab, Abaya, Glass, Bag, Shoes, Backdrop };
constexpr int kCategoryCount = 6;
constexpr int kGarmentCount = 5;

// How an item button answers a release on it.
enum class ItemKind {
    FreeVariant,    // records itself on every release, leads on on a tap
    Priced,         // free, owned or locked: acts only on a tap, by its current price
    NoItem,         // the no-bag and no-glasses buttons: take the item off on every release
    FreeBackdrop,   // sets the backdrop on every release, back to the hub on a tap
    PricedBackdrop  // as Priced, for the three special backdrops
};

// One item of a category's catalogue: the values a tap on it records (style frame,
// B-layer frame or sprite number, variant) and its entry in the ownership table.
struct ItemCell {
    int row, col;  // 1-based; 0, 0 for an item that is never bought
    double price, a, b, c;
};

struct CategoryRow {
    Category category;
    // The save keys of a garment are this and "A", "B", "C" (with variants only),
    // "_c1" and "_c2"; the state dump names them "chr_..." and the pending choice "cur_...".
    const char* key;
    bool variants;  // a C value: the variant's frame within a numbered B-layer sprite
    double default_c2;

    // Drawing: the A layer is frame A of a_sprite. The B layer is frame B of b_sprite,
    // or, where B holds B-layer sprite numbers, frame C of b_sprite + "_" + B.
    const char* a_sprite;
    const char* b_sprite;
    int b_first_number, b_numbers;  // 0, 0 when B is a frame
    int layer;      // stacking order in the figure, bottom first
    bool portrait;  // drawn in the mini-games' portrait
    int dump_rank;  // where its pending choice stands among the others in the state dump

    // Ownership: the section of gamedata.ini and the table's size.
    const char* section;
    int rows, cols;
    std::vector<ItemCell> items;  // in the order the item room lays them out

    // Rooms and buttons.
    const char* hub_button;  // on the hub's wheel
    const char* hub_sprite;
    const char* room;  // the item room
    const char* room_controller;
    const char* button_parent;
    const char* colour_room;  // nullptr for the backdrop
    const char* colour_controller;
    const char* colour_confirm;
    double preview_x, preview_y, preview_scale;  // the enlarged garment in its colour room

    bool worn() const { return category != Category::Backdrop; }
    // The object type name of an item button: "obj_btn_hijabA1B3", "obj_btn_bagA0".
    std::string item_name(const ItemCell& item) const;
    ItemKind kind_of(const ItemCell& item) const;
    // The ownership key of an entry: "A1B3" in two-dimensional tables, "A4" in single rows.
    std::string ownership_key(int row, int col) const;
    // The B layer's image for a stored B value; "" when it names none.
    const char* b_layer_sprite(double b) const;
    // The save keys of a worn garment, in the file's order, each with its slot field.
    template <class Slot, class Fn> void each_key(Slot& slot, Fn fn) const;
};

// Every category, in the order of the enum.
const std::array<CategoryRow, kCategoryCount>& categories();
inline const CategoryRow& category_row(Category c) { return categories()[size_t(c)]; }

template <class Slot, class Fn> void CategoryRow::each_key(Slot& slot, Fn fn) const {
    const std::string k = key;
    fn(k + "A", slot.a);
    fn(k + "B", slot.b);
    if (variants) fn(k + "C", slot.c);
    fn(k + "_c1", slot.c1);
    fn(k + "_c2", slot.c2);
}

}  // namespace sw
