// Item rooms: appearing, scrolling, choosing, and what letting go over an item does.
#include "dressup/item_room_support.h"
#include "game/dressup/item_room.h"

namespace sw::test {
namespace {

TEST_F(ItemRoom, ButtonsTakeTapsOnlyOnceFullyShownAndTheChosenOneLeadsOnTenFramesLater) {
    Session& s = open("obj_mbtn_hijab", "room_dressup_hijab");
    par_item_buttons* free = button("obj_btn_hijabA2B1");
    ASSERT_NE(free, nullptr);
    s.step(10);
    tap(free);
    s.step(3);
    EXPECT_EQ(free->disappear, 0) << "not enabled yet";
    s.back();
    s.step();
    EXPECT_EQ(s.engine().room_name(), "room_dressup_hijab") << "no back key before the panel is in";
    s.step(20);
    EXPECT_EQ(free->enable, 1);
    s.press(free->x, free->y);
    s.step();
    s.release();
    s.step();
    const long chosen = s.engine().frame_count();
    // Style and variant count from 0 here, so A2B1 is stored as a 1 and c 0.
    EXPECT_EQ(s.state().pending[Category::Hijab].a, 1);
    EXPECT_EQ(s.state().pending[Category::Hijab].b, 16);
    EXPECT_EQ(s.state().pending[Category::Hijab].c, 0);
    // Pressing back during the ten frames does not call off the choice.
    s.back();
    ASSERT_TRUE(s.run_until_room("room_dressup_hijab_c", 20));
    // The 1 adds the frame of the choice itself, which had passed when the count was read.
    EXPECT_EQ(s.engine().frame_count() - chosen + 1, 10);
}

TEST_F(ItemRoom, TheRowScrollsOnlyLeftAndNoFurtherThanItsWidth) {
    Session& s = open("obj_mbtn_abaya", "room_dressup_abaya");
    s.step(30);
    par_item_buttons* first = button("obj_btn_abayaA1B1");
    par_item_buttons* last = button("obj_btn_abayaA3B9");
    const double width = last->xstart - first->xstart;
    s.press(200, 400);
    // The row starts at its right bound, so 180 px of drag to the right must not shift it.
    for (int x = 220; x < 400; x += 20) {
        s.move(x, 400);
        s.step();
    }
    EXPECT_EQ(first->x, first->xstart) << "never right of its place";
    // The finger goes 3360 px to the left, meant to be more than the row is wide so that the left
    // bound is reached.
    for (int x = 380; x > -3000; x -= 60) {
        s.move(x, 400);
        s.step();
    }
    s.release();
    s.step(40);
    EXPECT_EQ(first->x, first->xstart - width);
    EXPECT_EQ(last->x, first->xstart) << "the last button stands where the first stood";
}

TEST_F(ItemRoom, LettingGoOverNoBagOrAFreeBackdropTakesEffectAtOnce) {
    Session& s = open("obj_mbtn_bag", "room_dressup_bag", "[player]\nbagA=2\nbagB=4\n");
    s.step(32);
    par_item_buttons* none = button("obj_btn_bagA0");
    // Pressing 30 px to the side and then moving onto the button makes this a drag, not a tap.
    s.press(none->x + 30, none->y);
    s.move(none->x, none->y);
    s.step(3);
    s.release(none->x, none->y);
    s.step(2);
    EXPECT_EQ(s.state().outfit[Category::Bag].a, 0) << "a drag that ends on it still takes the bag off";
    EXPECT_EQ(s.state().outfit[Category::Bag].b, 0);
    EXPECT_EQ(s.engine().room_name(), "room_dressup_bag") << "but only a tap leaves";
    s.back();
    EXPECT_TRUE(s.run_until_room("room_dressup_main", 25));
}


// On a desktop the mouse wheel turns as a finger would drag.
void wheel(Session& s, double notches) { s.engine().push_input({InputEvent::Kind::Wheel, 0, notches}); }

TEST(MouseWheel, ScrollsTheItemRowWithinItsBoundsWithoutChoosing) {
    GameFixture f;
    Session& s = f.start();
    ASSERT_TRUE(enter_from_hub(s, "obj_mbtn_hijab", "room_dressup_hijab", 2000));
    // The row has to stand still before its start is recorded, since the last check compares with
    // it.
    s.step(60);
    Instance* first = find(s, "obj_btn_hijabA1B1");
    ASSERT_NE(first, nullptr);
    const double x0 = first->x;
    for (int i = 0; i < 20; ++i) {
        wheel(s, -1);
        s.step(3);
    }
    s.step(60);
    EXPECT_LT(first->x, x0 - 100) << "the items on the right come into view";
    const double far = first->x;
    // Twenty more notches against the bound must leave the row exactly where it was.
    for (int i = 0; i < 20; ++i) {
        wheel(s, -1);
        s.step(3);
    }
    s.step(60);
    EXPECT_DOUBLE_EQ(first->x, far) << "the row stops at its end";
    // As many notches back as were turned forward, including those spent at the bound.
    for (int i = 0; i < 40; ++i) {
        wheel(s, 1);
        s.step(3);
    }
    s.step(80);
    EXPECT_DOUBLE_EQ(first->x, x0) << "and back at its start";
    EXPECT_EQ(s.engine().room_name(), "room_dressup_hijab");
}

}  // namespace
}  // namespace sw::test
