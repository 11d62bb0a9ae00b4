// The dress-up hub: the wheel's drag, coast and bounds, the tap rule, choosing a
// category, the confirm, and the abort-design dialog.
#include "game/dressup/hub.h"
#include "support/harness.h"

namespace sw::test {
namespace {

// Plays the hub with separate presses, moves and releases as well as whole taps, then reads button
// positions, flags and sound counts after counted frames. SetUp writes the save before starting
// the session and walks to the hub, so each test of this class begins there with 300 coins and a
// stored hijab of 1 and 16, which the abort test expects back. The mouse wheel test uses a plain
// fixture with no save and pushes wheel events straight into the engine's input.
class Hub : public ::testing::Test {
protected:
    void SetUp() override {
        g.write_save("[player]\ncoins=300\nhijabA=1\nhijabB=16\n");
        reach_hub(g.start());
    }
    Session& s() { return *g.session; }
    // The cast is unchecked, so the name must belong to a category button; a name that is not in
    // the room gives null.
    par_mbtn* button(const char* name) { return static_cast<par_mbtn*>(find(s(), name)); }
    GameFixture g;
};

TEST_F(Hub, AReleaseThatMovedOrCameLateIsNoTapAndOnlyScrolls) {
    par_mbtn* hijab = button("obj_mbtn_hijab");
    const double y0 = hijab->y;
    s().press(hijab->x, hijab->y);
    s().step();
    s().move(hijab->x, y0 + 6);
    s().step();
    EXPECT_NEAR(hijab->y, y0 + 6, 1e-9) << "the wheel follows the finger";
    s().release(hijab->x, y0 + 6);
    s().step(3);
    EXPECT_EQ(s().engine().room_name(), "room_dressup_main");
    EXPECT_EQ(hijab->disappear, 0);
    // The short drag may leave the wheel coasting, so it gets time to rest before the position is
    // read anew for the second press.
    s().step(30);
    const double y1 = hijab->y;
    s().press(hijab->x, y1);
    // The finger does not move this time, so only the length of the press can rule out the tap.
    s().step(16);
    s().release(hijab->x, y1);
    s().step(3);
    EXPECT_EQ(s().engine().room_name(), "room_dressup_main") << "the 16th frame after the press is too late";
    EXPECT_EQ(hijab->disappear, 0);
}

TEST_F(Hub, TheWheelDragsFromTheLeftEdgeCoastsAndStopsAtItsBounds) {
    par_mbtn* skin = button("obj_mbtn_skin");
    const double start = skin->ystart;
    s().press(200, 400);  // right of the wheel, on no button: no drag
    s().move(200, 300);
    s().step(3);
    s().release();
    s().step(2);
    EXPECT_EQ(skin->y, start);
    s().press(20, 700);  // between buttons on the left edge: a drag
    s().step();
    // The finger travels from 700 to -400, 1100 px in all, well past the 640 px the wheel can
    // give.
    for (int y = 680; y >= -400; y -= 40) {
        s().move(20, y);
        s().step();
    }
    EXPECT_EQ(skin->y, start - 640) << "pulled at most 640 px up";
    // The 460 px pulled beyond the bound are not owed back: the first 20 px of return move the
    // wheel by 20.
    s().move(20, -380);
    s().step();
    EXPECT_EQ(skin->y, start - 640 + 20) << "dragging back moves it at once";
    s().release();
    s().step();
    const double speed = skin->vspeed;
    s().step();
    // The max keeps the expected speed from going below zero if the wheel had less than 1 px a
    // frame left.
    EXPECT_NEAR(skin->vspeed, std::max(0.0, speed - 1), 1e-9) << "it coasts, slowing by 1 px a frame";
}

TEST_F(Hub, ChoosingACategoryLocksTheWheelAndLeadsOnTwentyFramesLater) {
    par_mbtn* abaya = button("obj_mbtn_abaya");
    s().press(abaya->x, abaya->y);
    s().step();
    s().release();
    s().step();
    const long chosen = s().engine().frame_count();
    EXPECT_EQ(abaya->disappear, 1);
    EXPECT_EQ(button("obj_mbtn_hijab")->enable, 0);
    auto* confirm = static_cast<obj_mbtn_confirm*>(find(s(), "obj_mbtn_confirm"));
    EXPECT_EQ(confirm->disappear, 1);
    // The confirm button leaves with the others, but its own flag stays 0, so it is not taken as
    // chosen.
    EXPECT_EQ(confirm->confirm, 0);
    const double hijab_x = button("obj_mbtn_hijab")->x;
    s().step();
    EXPECT_NEAR(button("obj_mbtn_hijab")->x, hijab_x - 8, 1e-9) << "the others slide off to the left";
    // The result is ignored because the button is sliding away. What counts is that the abaya room
    // still follows and no further sound is played.
    tap_on(s(), "obj_mbtn_hijab");
    ASSERT_TRUE(s().run_until_room("room_dressup_abaya", 30));
    // The count was read after the frame of the choice, so 1 is added to include that frame in the
    // twenty.
    EXPECT_EQ(s().engine().frame_count() - chosen + 1, 20);
    EXPECT_EQ(s().engine().audio().plays("snd_confirm"), 3) << "start, dress-up and the abaya";
}

TEST_F(Hub, TheConfirmLeadsToTheFinishScreenWithOneSound) {
    // Reaching the hub has already played this sound, so the test counts from here.
    const int before = s().engine().audio().plays("snd_confirm");
    ASSERT_TRUE(tap_on(s(), "obj_mbtn_confirm"));
    s().step(3);
    ASSERT_TRUE(tap_on(s(), "obj_mbtn_confirm"));  // while leaving
    s().step(3);
    EXPECT_EQ(s().engine().audio().plays("snd_confirm"), before + 1);
    EXPECT_TRUE(s().run_until_room("room_finish", 25));
}

TEST_F(Hub, TheAbortDialogFreezesTheWheelAndItsYesReloadsTheLastDesign) {
    s().state().outfit[Category::Hijab].a = 4;  // an unconfirmed change
    s().state().coin = 100;              // as if an item had been bought
    s().back();
    s().step(2);
    auto* dialog = static_cast<obj_pause_exit*>(find(s(), "obj_pause_exit"));
    ASSERT_NE(dialog, nullptr);
    // The dialog keeps a snapshot of the room behind it.
    EXPECT_EQ(dialog->snapshot.size(), 8u);
    EXPECT_EQ(s().engine().audio().plays("snd_back"), 1);
    s().back();
    s().step(2);
    EXPECT_EQ(find(s(), "obj_pause_exit"), nullptr) << "the back key closes it";
    EXPECT_EQ(s().engine().audio().plays("snd_back"), 1) << "silently";
    s().back();
    s().step(2);
    ASSERT_TRUE(tap_on(s(), "obj_pause_yes"));
    ASSERT_TRUE(s().run_until_room("room_menu", 5));
    EXPECT_EQ(s().state().outfit[Category::Hijab].a, 1) << "the stored design is back";
    // The save still says 300, so the reload takes the outfit from the file but leaves the coins
    // in memory as they are.
    EXPECT_EQ(s().state().coin, 100) << "diamonds spent stay spent";
}

// On a desktop the mouse wheel turns as a finger would drag.
void wheel(Session& s, double notches) { s.engine().push_input({InputEvent::Kind::Wheel, 0, notches}); }

TEST(MouseWheel, ScrollsTheHubsWheelOfCategoriesWithoutChoosingOne) {
    GameFixture f;
    Session& s = f.start();
    reach_hub(s);
    s.step(30);
    Instance* button = find(s, "obj_mbtn_hijab");
    ASSERT_NE(button, nullptr);
    const double y0 = button->y;
    const int confirms = s.engine().audio().plays("snd_confirm");
    wheel(s, -1);  // towards the player: the later categories come up
    s.step(40);
    EXPECT_LT(button->y, y0 - 60) << "one notch glides about one button";
    const double y1 = button->y;
    // All three notches are queued before the next step, and together they outweigh the single
    // notch the other way.
    for (int i = 0; i < 3; ++i) wheel(s, 1);
    s.step(60);
    EXPECT_GT(button->y, y1 + 60);
    EXPECT_EQ(s.engine().room_name(), "room_dressup_main");
    EXPECT_EQ(s.engine().audio().plays("snd_confirm"), confirms) << "a turn of the wheel is no tap";
}

}  // namespace
}  // namespace sw::test
