// The table of dress-up categories against the real game: every row's rooms,
// buttons and art are there, and its catalogue fits its ownership section, so that
// a row added to the table is a whole category or fails here.
#include <set>

#include "game/character/compositor.h"
#include "game/dressup/item_rooms.h"
#include "game/state/categories.h"
#include "support/harness.h"

namespace sw::test {
namespace {

TEST(Categories, EveryRowHasItsRoomsButtonsAndArt) {
    GameFixture g;
    Session& s = g.start();
    Engine& e = s.engine();
    auto art = [&](const std::string& name) { return e.assets().find(name) != kNoSprite; };
    for (const CategoryRow& row : categories()) {
        SCOPED_TRACE(row.room);
        EXPECT_NE(e.find_room(row.room), kNoRoom);
        EXPECT_NE(item_type(row.room_controller), nullptr);
        EXPECT_TRUE(art(row.hub_sprite));
        if (row.worn()) {
            EXPECT_NE(e.find_room(row.colour_room), kNoRoom);
            EXPECT_TRUE(art(row.a_sprite));
            for (int n = 0; n < std::max(row.b_numbers, 1); ++n)
                EXPECT_TRUE(art(row.b_layer_sprite(row.b_first_number + n))) << n;
        }
        std::set<std::string> names;
        for (const ItemCell& item : row.items) {
            const std::string name = row.item_name(item);
            EXPECT_TRUE(names.insert(name).second) << name << " twice";
            EXPECT_NE(item_type(name), nullptr) << name;
            EXPECT_TRUE(art("spr_btn_" + name.substr(8))) << name;
            if (item.price > 0) {
                EXPECT_GE(item.row, 1) << name;
                EXPECT_LE(item.row, row.rows) << name;
                EXPECT_GE(item.col, 1) << name;
                EXPECT_LE(item.col, row.cols) << name << ": a priced item the ownership table cannot hold";
            }
        }
    }
}

// A chosen item dresses the figure in exactly the layers its category's row names:
// the A layer's frame, and the B layer's image and frame.
TEST(Categories, EveryItemDressesTheFigureFromItsRow) {
    const struct Case {
        Category category;
        GarmentPick pick;
        const char* a_sprite;
        int a_frame;
        const char* b_sprite;
        int b_frame;
    } cases[] = {
        {Category::Hijab, {2, 17, 4}, "spr_chr_hijabA", 2, "spr_chr_hijabB_17", 4},
        {Category::Abaya, {1, 23, 8}, "spr_chr_abayaA", 1, "spr_chr_abayaB_23", 8},
        {Category::Bag, {2, 5, 0}, "spr_chr_bagA", 2, "spr_chr_bagB", 5},
        {Category::Glass, {3, 3, 0}, "spr_chr_glassA", 3, "spr_chr_glassB", 3},
        {Category::Shoes, {8, 8, 0}, "spr_chr_shoesA", 8, "spr_chr_shoesB", 8},
        {Category::Hijab, {1, 99, 0}, "spr_chr_hijabA", 1, nullptr, 0},  // a B number that names no image
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::string, int>> layers;
        garment_layers(category_row(c.category), c.pick,
                       [&](const char* sprite, int frame, bool) { layers.emplace_back(sprite, frame); });
        std::vector<std::pair<std::string, int>> expected = {{c.a_sprite, c.a_frame}};
        if (c.b_sprite) expected.emplace_back(c.b_sprite, c.b_frame);
        EXPECT_EQ(layers, expected) << c.a_sprite;
    }
}

}  // namespace
}  // namespace sw::test
