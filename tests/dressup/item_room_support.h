// Entering an item room on a real session, for the item room and purchase suites.
#pragma once
#include <string>

#include "game/dressup/item_buttons.h"
#include "support/harness.h"

namespace sw::test {

// Enters an item room straight from the hub's wheel.
class ItemRoom : public ::testing::Test {
protected:
    Session& open(const char* category_button, const char* room, const std::string& save = "") {
        g.write_save(save);
        Session& s = g.start();
        EXPECT_TRUE(enter_from_hub(s, category_button, room));
        return s;
    }
    par_item_buttons* button(const char* name) { return static_cast<par_item_buttons*>(find(*g.session, name)); }
    void tap(par_item_buttons* b) { g.session->tap(b->x, b->y); }
    GameFixture g;
};

}  // namespace sw::test
