// The colour rooms and the skin tone room: committing, picking colours from the
// ring, the box and the sliders, switching modes, and leaving by the back key.
#include "game/dressup/colour_rooms.h"
#include "game/dressup/skin_room.h"
#include "support/harness.h"

namespace sw::test {
namespace {

// Opens the hijab colour room for hijab style 2 variant 1, from a fresh start.
Session& hijab_colour_room(GameFixture& g, const std::string& save = "") {
    // The save goes in before g.start(), so the session begins with the colours a test asks for.
    // An empty save gives the default look.
    g.write_save(save);
    Session& s = g.start();
    reach_hub(s);
    EXPECT_TRUE(tap_on(s, "obj_mbtn_hijab"));
    EXPECT_TRUE(s.run_until_room("room_dressup_hijab", 40));
    s.step(32);
    EXPECT_TRUE(tap_on(s, "obj_btn_hijabA2B1"));
    EXPECT_TRUE(s.run_until_room("room_dressup_hijab_c", 20));
    return s;
}

// Looked up anew on each call, so no pointer is held across a room change. Tests check it for null
// before reading slots.
par_colour_room* room(Session& s) { return s.engine().first<par_colour_room>(); }

TEST(ColourRoom, AConfirmTheMomentItIsEnabledCommitsTheItemWithItsColours) {
    GameFixture g;
    // The slots get different values, so swapping them on the way to the outfit would show.
    Session& s = hijab_colour_room(g, "[player]\nhijab_c1=255\nhijab_c2=65280\n");
    ASSERT_NE(room(s), nullptr);
    s.step(11);  // enabled in the 11th frame's update; a press is seen from the next
    ASSERT_TRUE(tap_on(s, "obj_hijab_confirm"));
    s.step(1);
    // Button A2B1 ends up as hijabA 1 and hijabB 16, so the stored numbers are not the ones in its
    // name.
    EXPECT_EQ(s.state().outfit.chr_hijabA, 1);
    EXPECT_EQ(s.state().outfit.chr_hijabB, 16);
    EXPECT_EQ(s.state().outfit.chr_hijab_c1, 255);
    EXPECT_EQ(s.state().outfit.chr_hijab_c2, 65280);
    EXPECT_TRUE(s.run_until_room("room_dressup_main", 21));
}

TEST(ColourRoom, TheBackKeyOnTheFirstFrameLeavesTheOutfitAlone) {
    GameFixture g;
    Session& s = hijab_colour_room(g);
    ASSERT_NE(room(s), nullptr);
    // Pressed before the 11 frames after which the confirm is enabled, so leaving must not depend
    // on the controls being ready.
    s.back();
    ASSERT_TRUE(s.run_until_room("room_dressup_hijab", 22));
    // Style A2 would have stored 1 here, so 0 shows that the chosen item was dropped.
    EXPECT_EQ(s.state().outfit.chr_hijabA, 0);
    EXPECT_EQ(s.state().outfit.chr_hijab_c2, 13471287);
}

TEST(ColourRoom, SlidersChangeOnlyTheSelectedSlotAndTheModesSwapPlaces) {
    GameFixture g;
    Session& s = hijab_colour_room(g);
    ASSERT_NE(room(s), nullptr);
    s.step(30);
    ASSERT_TRUE(tap_on(s, "obj_color2"));
    s.step(7);  // selected in the release frame, then five frames of climbing
    EXPECT_EQ(room(s)->selected_color, 2);
    EXPECT_NEAR(find(s, "obj_color2")->image_alpha, 1, kEpsilon);
    EXPECT_NEAR(find(s, "obj_color1")->image_alpha, 0.5, kEpsilon);
    Instance* ring = find(s, "obj_color_ring");
    // Kept to compare with after the round trip through the RGB mode, which moves the ring away.
    const double ring_x = ring->x;
    ASSERT_TRUE(tap_on(s, "obj_btnRGB"));
    s.step(2);
    ASSERT_NE(find(s, "obj_btnHSV"), nullptr) << "the toggle turned into its other form";
    EXPECT_EQ(find(s, "obj_btnRGB"), nullptr);
    EXPECT_EQ(find(s, "obj_btnHSV")->image_alpha, 1) << "keeping its fade";
    // The ring and the green slider are followed through these pointers across the mode switch, so
    // both must stay the same instances, unlike the toggle, which is found by its new name.
    Instance* green = find(s, "obj_colorG");
    EXPECT_EQ(green->x, 240);
    EXPECT_TRUE(green->visible);
    // One pixel in from the left gives 55 + 1 * 200 / 400 = 55.5, expected as 56. At 439 it is
    // 254.5, expected as 255, so both halves go up.
    s.press(41, green->y);  // pointer x 40..440 gives 55..255
    s.step(2);
    s.release();
    s.step();
    EXPECT_EQ(room(s)->g2, 56);
    EXPECT_EQ(room(s)->r1, 255) << "slot 1 is untouched";
    s.press(439, green->y);
    s.step(2);
    s.release();
    s.step();
    EXPECT_EQ(room(s)->g2, 255);
    ASSERT_TRUE(tap_on(s, "obj_btnHSV"));
    s.step(2);
    EXPECT_EQ(ring->x, ring_x) << "the ring is back in its place";
    EXPECT_FALSE(green->visible);
    EXPECT_EQ(room(s)->g2, 255) << "switching modes keeps the colours";
}

TEST(ColourRoom, TheRingKeepsWhiteWhiteAndTheBoxPicksTheColourUnderTheFinger) {
    GameFixture g;
    Session& s = hijab_colour_room(g);
    ASSERT_NE(room(s), nullptr);
    s.step(30);
    // The rest relies on slot 1 starting white, as the ring changes the hue and keeps the
    // saturation, which is zero here.
    ASSERT_EQ(room(s)->slot_colour(1), kWhite);
    Instance* ring = find(s, "obj_color_ring");
    const Box rb = ring->bbox();
    s.press(rb.right - 8, (rb.top + rb.bottom) / 2);  // on the red, right side of the ring
    s.step(3);
    s.release();
    s.step();
    EXPECT_EQ(room(s)->slot_colour(1), kWhite) << "white has no saturation to keep a hue";
    // The ring's own hue does turn red, which proves that the press reached it although the slot
    // stayed white.
    EXPECT_GT(colour_red(static_cast<obj_color_ring*>(ring)->hue), 200);
    Instance* box = find(s, "obj_color_box");
    const Box bb = box->bbox();
    const double px = (bb.left + bb.right) / 2, py = bb.bottom - 24;
    s.press(px, py);
    s.step(2);
    // Read from the screen while the finger is still down, so the slot is checked against what was
    // really drawn at that point.
    const Colour under = *s.renderer().screen_pixel(int(px), int(py));
    s.step();
    s.release();
    s.step();
    EXPECT_EQ(room(s)->slot_colour(1), under);
    EXPECT_LT(colour_red(under) + colour_green(under) + colour_blue(under), 120) << "the bottom of the box is dark";
}

Session& skin_room(GameFixture& g) {
    Session& s = g.start();
    reach_hub(s);
    EXPECT_TRUE(tap_on(s, "obj_mbtn_skin"));
    EXPECT_TRUE(s.run_until_room("room_dressup_skin", 40));
    return s;
}

TEST(SkinRoom, TheSliderSetsFractionalTonesAndTheConfirmStoresThem) {
    GameFixture g;
    Session& s = skin_room(g);
    // The button can already be found and tapped, but the tap must do nothing: the room is the
    // same two steps later.
    ASSERT_TRUE(tap_on(s, "obj_skin_confirm"));  // before the slider exists
    s.step(2);
    EXPECT_EQ(s.engine().room_name(), "room_dressup_skin");
    // Ignored as well, or the slider awaited next would not appear.
    s.back();  // before the panel is in
    s.step(2);
    ASSERT_TRUE(run_until_exists(s, "obj_select_skin", 30));
    s.step(12);
    // The slider runs backwards: x 40 is tone 100 and x 440 is tone 0, four pixels to one tone.
    s.press(40, 400);
    s.step(2);
    EXPECT_EQ(s.engine().first<obj_room_dressup_skin>()->skin, 100);
    // Moved with the finger still down, so a drag is tested too. The tone is (440 - 41) / 4 =
    // 99.75, which a double holds exactly, so plain equality is enough.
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
    // The tone is moved off 0 again before the confirm, because 0 is also the old stored value and
    // would prove nothing.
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
    // The middle of the slider is tone (440 - 240) / 4 = 50, so a wrongly stored tone would differ
    // from the old 0.
    s.press(240, 400);
    s.step(2);
    s.release();
    s.back();
    s.step();
    // The confirm is tapped while the room is already on its way out, and must no longer store the
    // tone.
    ASSERT_TRUE(tap_on(s, "obj_skin_confirm"));
    s.step(2);
    EXPECT_EQ(s.state().outfit.chr_skin, 0);
    EXPECT_TRUE(s.run_until_room("room_dressup_main", 21));
    // Checked again in the hub, in case the tone were stored during the change of room.
    EXPECT_EQ(s.state().outfit.chr_skin, 0);
}

}  // namespace
}  // namespace sw::test
