// The skin tone room: the slider's tones, the confirm and the back key.
#include "game/dressup/skin_room.h"
#include "support/harness.h"

namespace sw::test {
namespace {

// Ends in the skin room, coming from the hub as a player would. The entry check is not fatal, so a
// failed entry shows up again in the first checks that follow.
Session& skin_room(GameFixture& g) {
    Session& s = g.start();
    EXPECT_TRUE(enter_from_hub(s, "obj_mbtn_skin", "room_dressup_skin"));
    return s;
}

TEST(SkinRoom, TheSliderSetsFractionalTonesAndTheConfirmStoresThem) {
    GameFixture g;
    Session& s = skin_room(g);
    ASSERT_TRUE(tap_on(s, "obj_skin_confirm"));  // before the slider exists
    s.step(2);
    EXPECT_EQ(s.engine().room_name(), "room_dressup_skin");
    s.back();  // before the panel is in
    s.step(2);
    ASSERT_TRUE(run_until_exists(s, "obj_select_skin", 30));
    s.step(12);
    // The slider runs from x = 40 to x = 440 and loses 0.25 a pixel: 40 gives 100, and 41 gives
    // (440 - 41) / 4 = 99.75.
    s.press(40, 400);
    s.step(2);
    EXPECT_EQ(s.engine().first<obj_room_dressup_skin>()->skin, 100);
    s.move(41, 400);
    s.step(2);
    s.release();
    s.step();
    EXPECT_EQ(s.engine().first<obj_room_dressup_skin>()->skin, 99.75);
    EXPECT_EQ(s.state().outfit.chr_skin, 0) << "nothing is stored before the confirm";
    s.press(440, 400);
    s.step(2);
    s.release();
    s.step();
    EXPECT_EQ(s.engine().first<obj_room_dressup_skin>()->skin, 0) << "the right end is the lightest tone";
    // Goes back to a fractional tone, since storing the 0 just set could not be told from storing
    // nothing.
    s.press(41, 400);
    s.step(2);
    s.release();
    s.step();
    ASSERT_TRUE(tap_on(s, "obj_skin_confirm"));
    s.step();
    EXPECT_EQ(s.state().outfit.chr_skin, 99.75);
    EXPECT_TRUE(s.run_until_room("room_dressup_main", 21));
}

TEST(SkinRoom, TheBackKeyKeepsTheOldToneAndStopsTheControls) {
    GameFixture g;
    Session& s = skin_room(g);
    ASSERT_TRUE(run_until_exists(s, "obj_select_skin", 30));
    s.step(12);
    // Moves the tone away from 0 first, otherwise the stored 0 expected below would prove nothing.
    s.press(240, 400);
    s.step(2);
    s.release();
    s.back();
    s.step();
    ASSERT_TRUE(tap_on(s, "obj_skin_confirm"));
    s.step(2);
    EXPECT_EQ(s.state().outfit.chr_skin, 0);
    EXPECT_TRUE(s.run_until_room("room_dressup_main", 21));
    // Read again after the room change, to catch a tone stored on the way out.
    EXPECT_EQ(s.state().outfit.chr_skin, 0);
}

}  // namespace
}  // namespace sw::test
