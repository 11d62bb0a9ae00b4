// The colour rooms: committing, picking colours from the ring, the box and the
// sliders, switching modes, and leaving by the back key; the same colours picked
// whatever the density the screen is drawn at.
#include <set>

#include "engine/colour.h"
#include "game/dressup/colour_rooms.h"
#include "support/harness.h"

namespace sw::test {
namespace {

// Opens the hijab colour room for hijab style 2 variant 1, from a fresh start.
Session& hijab_colour_room(GameFixture& g, const std::string& save = "") {
    g.write_save(save);
    Session& s = g.start();
    EXPECT_TRUE(enter_from_hub(s, "obj_mbtn_hijab", "room_dressup_hijab"));
    s.step(32);
    EXPECT_TRUE(tap_on(s, "obj_btn_hijabA2B1"));
    EXPECT_TRUE(s.run_until_room("room_dressup_hijab_c", 20));
    return s;
}

par_colour_room* room(Session& s) { return s.engine().first<par_colour_room>(); }

// Holds the finger at (x, y) for a few frames and lifts it.
void hold_at(Session& s, double x, double y, int frames = 2) {
    s.press(x, y);
    s.step(frames);
    s.release();
    s.step();
}

TEST(ColourRoom, AConfirmTheMomentItIsEnabledCommitsTheItemWithItsColours) {
    GameFixture g;
    Session& s = hijab_colour_room(g, "[player]\nhijab_c1=255\nhijab_c2=65280\n");
    ASSERT_NE(room(s), nullptr);
    s.step(11);  // enabled in the 11th frame's update; a press is seen from the next
    ASSERT_TRUE(tap_on(s, "obj_hijab_confirm"));
    s.step(1);
    EXPECT_EQ(s.state().outfit[Category::Hijab].a, 1);
    EXPECT_EQ(s.state().outfit[Category::Hijab].b, 16);
    EXPECT_EQ(s.state().outfit[Category::Hijab].c1, 255);
    EXPECT_EQ(s.state().outfit[Category::Hijab].c2, 65280);
    EXPECT_TRUE(s.run_until_room("room_dressup_main", 21));
}

TEST(ColourRoom, TheBackKeyOnTheFirstFrameLeavesTheOutfitAlone) {
    GameFixture g;
    Session& s = hijab_colour_room(g);
    ASSERT_NE(room(s), nullptr);
    s.back();
    ASSERT_TRUE(s.run_until_room("room_dressup_hijab", 22));
    EXPECT_EQ(s.state().outfit[Category::Hijab].a, 0);
    EXPECT_EQ(s.state().outfit[Category::Hijab].c2, 13471287);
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
    const double ring_x = ring->x;
    ASSERT_TRUE(tap_on(s, "obj_btnRGB"));
    s.step(2);
    ASSERT_NE(find(s, "obj_btnHSV"), nullptr) << "the toggle turned into its other form";
    EXPECT_EQ(find(s, "obj_btnRGB"), nullptr);
    EXPECT_EQ(find(s, "obj_btnHSV")->image_alpha, 1) << "keeping its fade";
    Instance* green = find(s, "obj_colorG");
    EXPECT_EQ(green->x, 240);
    EXPECT_TRUE(green->visible);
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
    ASSERT_EQ(room(s)->slot_colour(1), kWhite);
    Instance* ring = find(s, "obj_color_ring");
    const Box rb = ring->bbox();
    s.press(rb.right - 8, (rb.top + rb.bottom) / 2);  // on the red, right side of the ring
    s.step(3);
    s.release();
    s.step();
    EXPECT_EQ(room(s)->slot_colour(1), kWhite) << "white has no saturation to keep a hue";
    EXPECT_GT(colour_red(static_cast<obj_color_ring*>(ring)->hue), 200);
    Instance* box = find(s, "obj_color_box");
    const Box bb = box->bbox();
    const double px = (bb.left + bb.right) / 2, py = bb.bottom - 24;
    s.press(px, py);
    s.step(2);
    const Colour under = *s.renderer().screen_pixel(int(px), int(py));
    s.step();
    s.release();
    s.step();
    EXPECT_EQ(room(s)->slot_colour(1), under);
    EXPECT_LT(colour_red(under) + colour_green(under) + colour_blue(under), 120) << "the bottom of the box is dark";
}

TEST(ColourRoom, EverySliderAnswersAcrossTheWholeBarFrom40To440) {
    GameFixture g;
    Session& s = hijab_colour_room(g);
    ASSERT_NE(room(s), nullptr);
    s.step(30);  // every control enabled
    ASSERT_TRUE(tap_on(s, "obj_btnRGB"));
    s.step(12);
    // Each case first sets the component to 155 from the middle of the bar, then holds at x.
    struct Case {
        const char* slider;
        double x;
        double component;  // 155 where the finger is off the bar
    } const cases[] = {
        {"obj_colorR", 40, 55},  {"obj_colorR", 440, 255}, {"obj_colorG", 440, 255},
        {"obj_colorB", 440, 255}, {"obj_colorG", 41, 56},  {"obj_colorB", 439, 255},
        {"obj_colorR", 39, 155}, {"obj_colorG", 441, 155}, {"obj_colorB", 441, 155},
    };
    for (const Case& c : cases) {
        Instance* bar = find(s, c.slider);
        ASSERT_NE(bar, nullptr) << c.slider;
        ASSERT_EQ(bar->x, 240);
        const double bar_y = (bar->bbox().top + bar->bbox().bottom) / 2;
        hold_at(s, 240, bar_y);
        hold_at(s, c.x, bar_y);
        const double got[3] = {room(s)->r1, room(s)->g1, room(s)->b1};
        EXPECT_EQ(got[static_cast<par_color_slider*>(bar)->channel()], c.component) << c.slider << " at x " << c.x;
    }
}

TEST(ColourRoom, TheRingAnswersOnlyOnItsColouredBand) {
    GameFixture g;
    Session& s = hijab_colour_room(g, "[player]\nhijab_c1=16711680\n");  // slot 1 pure blue
    s.step(30);
    auto* ring = static_cast<obj_color_ring*>(find(s, "obj_color_ring"));
    ASSERT_NE(ring, nullptr);
    ASSERT_NE(room(s), nullptr);
    const double cx = ring->x, cy = ring->y;  // the ring's picture is centred on its position
    const Box rb = ring->bbox();
    struct Case {
        const char* where;
        double x, y;
        bool answers;
    } const cases[] = {
        {"the middle of the hole", cx, cy, false},
        {"the hole, near its rim", cx - 45, cy, false},
        {"the white rim inside the band", cx - 57, cy, false},
        {"the inner edge of the band", cx + 58, cy, true},
        {"the outer edge of the band", cx + 107, cy, true},
        {"the white rim outside the band", cx + 108, cy, false},
        {"the band on the left", cx - 80, cy, true},
        {"the band below", cx, cy + 80, true},
        {"the band, diagonally", cx + 56, cy + 56, true},
        {"the top left corner of its box", rb.left + 2, rb.top + 2, false},
        {"the bottom right corner of its box", rb.right - 3, rb.bottom - 3, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(ring->contains(c.x, c.y)) << c.where << " lies within the ring's box";
        hold_at(s, cx, cy - 80, 3);  // first the yellow-green at the top of the band
        const Colour top = *s.renderer().screen_pixel(int(cx), int(cy - 80));
        ASSERT_EQ(ring->hue, top);
        const Colour before = room(s)->slot_colour(1);
        ASSERT_EQ(colour_to_hsv(before).h, colour_to_hsv(top).h);
        hold_at(s, c.x, c.y, 3);
        const Colour under = *s.renderer().screen_pixel(int(c.x), int(c.y));
        if (c.answers) {
            EXPECT_EQ(ring->hue, under) << c.where;
            EXPECT_NE(colour_to_hsv(under).h, colour_to_hsv(top).h) << c.where << " shows another hue";
            EXPECT_EQ(room(s)->slot_colour(1), hsv_to_colour(colour_to_hsv(under).h, 255, 255)) << c.where;
        } else {
            EXPECT_EQ(ring->hue, top) << c.where;
            EXPECT_EQ(room(s)->slot_colour(1), before) << c.where;
        }
    }
}

// A walk through the hijab colour room with drags over the colour box and the
// ring, drawn at a density: the colours picked at each step, and the dump at the end.
struct Played {
    std::vector<Colour> picked;
    std::string dump;
    int screen_w = 0;
};

Played play_colour_room(int density) {
    GameFixture g;
    g.options_density = density;
    Session& s = hijab_colour_room(g);
    Played out;
    out.screen_w = s.renderer().screen().w;
    s.step(30);
    par_colour_room* room = test::room(s);
    Instance* ring = find(s, "obj_color_ring");
    Instance* box = find(s, "obj_color_box");
    if (!room || !ring || !box) {
        ADD_FAILURE() << "no colour room";
        return out;
    }
    const Box rb = ring->bbox(), bb = box->bbox();
    s.press(rb.right - 8, (rb.top + rb.bottom) / 2);
    s.step(3);
    s.release();
    s.step();
    s.press(bb.left + 5, bb.top + 5);
    for (int i = 0; i < 40; ++i) {
        s.move(bb.left + 5 + (bb.right - bb.left - 10) * i / 39.0, bb.top + 5 + (bb.bottom - bb.top - 10) * (i % 7) / 6.0);
        s.step();
        out.picked.push_back(room->slot_colour(1));
    }
    s.release();
    s.step(5);
    out.dump = s.dump_json();
    return out;
}

TEST(ColourRoom, PlaysAndPicksTheSameColoursWhateverTheScreensDensity) {
    const Played base = play_colour_room(1);
    ASSERT_EQ(base.screen_w, 480);
    std::set<Colour> distinct(base.picked.begin(), base.picked.end());
    EXPECT_GT(distinct.size(), 10u) << "the drag went through the box's colours";
    for (int density : {2, 3}) {
        SCOPED_TRACE(density);
        const Played dense = play_colour_room(density);
        EXPECT_EQ(dense.screen_w, 480 * density);
        EXPECT_EQ(dense.picked, base.picked);
        EXPECT_EQ(dense.dump, base.dump);
    }
}

}  // namespace
}  // namespace sw::test
