/*
 * Holds the table of dress-up categories and answers questions about a row: an item's button name,
 * its kind, its ownership key and the image for a stored B value. The table is built on the first
 * call to categories() and is constant from then on. Categories with variants get their items from
 * grid, while the others list them by hand. b_layer_sprite derives its own list of names from the
 * finished table, also once.
 */
#include "categories.h"

#include <cmath>

#include "../../engine/types.h"

namespace sw {

namespace {

// Styles by variants, each style drawn from its own B-layer sprite: a tap records
// style frame s - 1, B-layer sprite number first_number + s - 1 and variant frame k - 1.
std::vector<ItemCell> grid(const std::vector<std::vector<double>>& prices, int first_number) {
    // Cells come out style by style, which is also their order in the item room. In the hijab
    // table, with first_number 15, style 2 and variant 3 become {2, 3, 600, 1, 16, 2}: price 600,
    // style frame 1, B-layer sprite 16, variant frame 2.
    std::vector<ItemCell> cells;
    for (int s = 1; s <= int(prices.size()); ++s)
        for (int k = 1; k <= int(prices[size_t(s - 1)].size()); ++k)
            cells.push_back(ItemCell{s, k, prices[size_t(s - 1)][size_t(k - 1)], double(s - 1),
                                     double(first_number + s - 1), double(k - 1)});
    return cells;
}

// The rows must stand in the order of the enum, because category_row uses the enum value as an
// index. Values are matched to the fields of CategoryRow by position, so a field moved or inserted
// there must be moved here too. A hand-written item reads row, col, price, a, b, c: {1, 5, 1200,
// 2, 5, 0} is the fifth bag, at 1200, with A-layer frame 2 and B-layer frame 5.
std::array<CategoryRow, kCategoryCount> make_categories() {
    const double blue = kPanelBlue, white = kWhite;
    return {{
        {Category::Hijab, "hijab", true, blue, "spr_chr_hijabA", "spr_chr_hijabB", 15, 6, 2, true, 0, "hijab", 6, 5,
         grid({{0, 0, 200, 500, 400},
               {0, 0, 600, 800, 1000},
               {0, 0, 900, 750, 1400},
               {0, 0, 2000, 2500, 1800},
               {0, 0, 2600, 3000, 3200},
               {0, 0, 4000, 6000, 8000}},
              15),
         "obj_mbtn_hijab", "spr_mbtn_hijab", "room_dressup_hijab", "obj_room_dressup_hijab", "par_btn_hijab",
         "room_dressup_hijab_c", "obj_room_dressup_hijab_c", "obj_hijab_confirm", -50, 80, 0.7},
        {Category::Abaya, "abaya", true, blue, "spr_chr_abayaA", "spr_chr_abayaB", 22, 3, 1, true, 1, "abaya", 3, 9,
         grid({{0, 0, 0, 400, 800, 1200, 600, 800, 1400},
               {0, 0, 0, 1000, 2000, 2500, 1200, 1500, 3000},
               {0, 0, 0, 1000, 2200, 2600, 1500, 2500, 4000}},
              22),
         "obj_mbtn_abaya", "spr_mbtn_abaya", "room_dressup_abaya", "obj_room_dressup_abaya", "par_btn_abaya",
         "room_dressup_abaya_c", "obj_room_dressup_abaya_c", "obj_abaya_confirm", 50, 40, 0.3},
        // Both layers of a pair of glasses use the same frame; frame 0 is none.
        {Category::Glass, "glass", false, white, "spr_chr_glassA", "spr_chr_glassB", 0, 0, 4, true, 3, "glass", 1, 5,
         {{0, 0, 0, 0, 0, 0},
          {1, 1, 0, 1, 1, 0},
          {1, 2, 300, 2, 2, 0},
          {1, 3, 500, 3, 3, 0},
          {1, 4, 1000, 4, 4, 0},
          {1, 5, 600, 5, 5, 0}},
         "obj_mbtn_glasses", "spr_mbtn_glasses", "room_dressup_glasses", "obj_room_dressup_glass", "par_btn_glass",
         "room_dressup_glasses_c", "obj_room_dressup_glass_c", "obj_glass_confirm", -150, 110, 1},
        // Five bags on two bodies; B-layer frame 0 is no bag.
        {Category::Bag, "bag", false, blue, "spr_chr_bagA", "spr_chr_bagB", 0, 0, 3, false, 2, "bag", 1, 5,
         {{0, 0, 0, 0, 0, 0},
          {1, 1, 250, 1, 1, 0},
          {1, 2, 750, 1, 2, 0},
          {1, 3, 1000, 1, 3, 0},
          {1, 4, 500, 2, 4, 0},
          {1, 5, 1200, 2, 5, 0}},
         "obj_mbtn_bag", "spr_mbtn_bag", "room_dressup_bag", "obj_room_dressup_bag", "par_btn_bag",
         "room_dressup_bag_c", "obj_room_dressup_bag_c", "obj_bag_confirm", -150, -286, 1},
        {Category::Shoes, "shoes", false, blue, "spr_chr_shoesA", "spr_chr_shoesB", 0, 0, 0, false, 4, "shoes", 1, 9,
         {{1, 1, 0, 0, 0, 0},
          {1, 2, 400, 1, 1, 0},
          {1, 3, 1000, 2, 2, 0},
          {1, 4, 2000, 3, 3, 0},
          {1, 5, 1500, 4, 4, 0},
          {1, 6, 2000, 5, 5, 0},
          {1, 7, 3000, 6, 6, 0},
          {1, 8, 2500, 7, 7, 0},
          {1, 9, 1500, 8, 8, 0}},
         "obj_mbtn_shoes", "spr_mbtn_shoes", "room_dressup_shoes", "obj_room_dressup_shoes", "par_btn_shoes",
         "room_dressup_shoes_c", "obj_room_dressup_shoes_c", "obj_shoes_confirm", -150, -600, 1},
        // A backdrop button records its backdrop number.
        {Category::Backdrop, "backdrop", false, blue, "", "", 0, 0, 0, false, 0, "background", 1, 8,
         {{1, 1, 0, 1, 0, 0},
          {1, 2, 0, 2, 0, 0},
          {1, 3, 0, 3, 0, 0},
          {1, 4, 2000, 4, 0, 0},
          {1, 5, 4000, 5, 0, 0},
          {1, 6, 6000, 6, 0, 0},
          {1, 7, 0, 7, 0, 0},
          {1, 8, 0, 8, 0, 0}},
         "obj_mbtn_back", "spr_mbtn_back", "room_dressup_background", "obj_room_dressup_background",
         "par_btn_background", nullptr, nullptr, nullptr, 0, 0, 0},
    }};
}

}  // namespace

const std::array<CategoryRow, kCategoryCount>& categories() {
    // Building on first use lets code that runs during static initialisation call this as well,
    // and references into the table stay valid for the rest of the run.
    static const std::array<CategoryRow, kCategoryCount> rows = make_categories();
    return rows;
}

std::string CategoryRow::item_name(const ItemCell& item) const {
    // The name uses `section`, not `key`; they differ for the backdrop, whose fourth button is
    // obj_btn_backgroundA4.
    std::string name = std::string("obj_btn_") + section + "A";
    if (variants) return name + std::to_string(item.row) + "B" + std::to_string(item.col);
    return name + std::to_string(item.col);
}

ItemKind CategoryRow::kind_of(const ItemCell& item) const {
    // The backdrop is tested first: it has no variants, so a free one would otherwise reach the
    // last line and come back as Priced. The price is the catalogue's, whether or not the item has
    // been bought.
    if (!worn()) return item.price > 0 ? ItemKind::PricedBackdrop : ItemKind::FreeBackdrop;
    if (variants) return item.price > 0 ? ItemKind::Priced : ItemKind::FreeVariant;
    // Row 0 marks the no-bag and no-glasses entries. Shoes have none, so even their free first
    // pair, in row 1, is Priced.
    return item.row == 0 ? ItemKind::NoItem : ItemKind::Priced;
}

std::string CategoryRow::ownership_key(int row, int col) const {
    // The table's shape decides here, not `variants`. Hijabs are 6 by 5, so entry 2, 3 is A2B3;
    // glasses are 1 by 5, so entry 1, 4 is A4.
    if (cols > 1 && rows > 1) return "A" + std::to_string(row) + "B" + std::to_string(col);
    return "A" + std::to_string(rows > 1 ? row : col);
}

const char* CategoryRow::b_layer_sprite(double b) const {
    if (b_numbers == 0) return b_sprite;
    // Image numbers are identifiers; anything else names no image and draws nothing.
    static const auto names = [] {
        // Callers get pointers into these strings, so the list is static and never altered. Hijabs
        // fill spr_chr_hijabB_15 to spr_chr_hijabB_20; a category whose B is a frame keeps an
        // empty list.
        std::array<std::vector<std::string>, kCategoryCount> out;
        for (const CategoryRow& r : categories())
            for (int n = 0; n < r.b_numbers; ++n)
                out[size_t(r.category)].push_back(std::string(r.b_sprite) + "_" + std::to_string(r.b_first_number + n));
        return out;
    }();
    if (!std::isfinite(b)) return "";
    const double k = b - b_first_number;
    // The range and whole-number tests come before k is used as an index. For abayas, numbered
    // from 22 with three sprites, 23 gives k = 1 and a name, while 25 gives k = 3 and 22.5 a
    // fraction, and both are refused.
    if (k < 0 || k >= double(b_numbers) || k != std::floor(k)) return "";
    return names[size_t(category)][size_t(k)].c_str();
}

}  // namespace sw
