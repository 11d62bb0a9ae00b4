// The front end's timelines: logo, title, start button, more-games link, promotion
// screen, big buttons, particles and the back key between the menus.
#include "game/frontend/logo.h"
#include "game/frontend/menus.h"
#include "game/frontend/promotion.h"
#include "game/frontend/title.h"
#include "game/state/control.h"
#include "support/harness.h"

namespace sw::test {
namespace {

TEST(Logo, FadesInHoldsFadesOutAndHandsOverToTheTitleOnFrame220) {
    GameFixture g;
    Session& s = g.start();
    auto* logo = static_cast<obj_logo*>(find(s, "obj_logo"));
    ASSERT_NE(logo, nullptr);
    std::vector<double> shown;
    int title_at = 0;
    // Values are stored after each step, so shown[49] is frame 50. The loop goes on for ten frames
    // past the handover, to catch a second title.
    for (int f = 1; f <= 230; ++f) {
        s.step();
        // The raw value may run outside 0 to 1, and clamping gives the opacity that is seen. Both
        // fades take ten frames, from 50 to 60 and from 160 to 170.
        shown.push_back(std::clamp(logo->alpha, 0.0, 1.0));
        if (!title_at && find(s, "obj_title")) title_at = f;
    }
    EXPECT_EQ(shown[49], 0) << "hidden up to frame 50";
    EXPECT_GT(shown[50], 0);
    EXPECT_NEAR(shown[59], 1, kEpsilon) << "fully shown from frame 60";
    EXPECT_NEAR(shown[159], 1, kEpsilon);
    EXPECT_LT(shown[160], 1);
    EXPECT_EQ(shown[169], 0) << "gone by frame 170";
    EXPECT_EQ(title_at, 220);
    EXPECT_EQ(s.engine().count(obj_title::static_type()), 1) << "one title only";
}

TEST(Title, DecorationFadesInAndWigglesOnASixtyTwoFrameCycle) {
    GameFixture g;
    Session& s = g.start();
    ASSERT_TRUE(run_until_exists(s, "obj_title"));
    auto* t = static_cast<obj_title*>(find(s, "obj_title"));
    std::vector<double> alpha, wiggle;
    for (int f = 0; f < 140; ++f) {
        s.step();
        alpha.push_back(std::clamp(t->alpha, 0.0, 1.0));
        wiggle.push_back(t->wiggle);
    }
    EXPECT_NEAR(alpha[39], 0, kEpsilon);
    EXPECT_GT(alpha[40], 0.01);
    EXPECT_NEAR(alpha[79], 1, kEpsilon);
    EXPECT_DOUBLE_EQ(wiggle[9], 5);
    EXPECT_DOUBLE_EQ(wiggle[10], 5) << "the turn takes a frame of its own";
    EXPECT_DOUBLE_EQ(wiggle[40], -10);
    EXPECT_DOUBLE_EQ(wiggle[41], -10);
    // From 5 to -10 takes 30 frames and the turn one more, and the way back the same: 31 + 31 =
    // 62. The comparison starts at index 10, the first turn, because the opening swing up to 5 is
    // not part of the cycle.
    for (int f = 10; f + 62 < 140; ++f) EXPECT_DOUBLE_EQ(wiggle[size_t(f)], wiggle[size_t(f + 62)]) << f;
    EXPECT_NE(find(s, "obj_menu_start"), nullptr) << "its path has ended by now";
    EXPECT_NE(find(s, "obj_more_games"), nullptr);
    EXPECT_NEAR(t->x, 240, 1e-9);
    EXPECT_NEAR(t->y, 230, 1e-9);
}

TEST(StartButton, IgnoresEarlyPressesThenLeadsToThePromotionTwentyFramesLater) {
    GameFixture g;
    Session& s = g.start();
    ASSERT_TRUE(run_until_exists(s, "obj_menu_start"));
    s.step(3);
    s.tap(240, 500);  // still unfolding
    s.step(3);
    EXPECT_EQ(s.engine().audio().plays("snd_confirm"), 0);
    // By now the button has been there for more than ten frames and takes presses. The press is
    // sent without its release, to show that the press alone sets it off.
    s.step(5);
    s.press(240, 500);
    s.step();
    EXPECT_EQ(s.engine().audio().plays("snd_confirm"), 1);
    s.release();
    int frames = 0;
    // The limit of 100 keeps a button that leads nowhere from hanging the test.
    while (s.engine().room_name() == "room_start" && frames < 100) {
        s.step();
        ++frames;
    }
    // The step that handled the press came before the loop, so it is added here.
    EXPECT_EQ(1 + frames, 20) << "the press frame is the first of its 20 leaving frames";
    EXPECT_EQ(s.engine().room_name(), "room_ads");
}

TEST(MoreGames, OpensTheStoreOnEveryPressEvenWhileUnfolding) {
    GameFixture g;
    Session& s = g.start();
    ASSERT_TRUE(run_until_exists(s, "obj_more_games"));
    s.step();
    s.tap(8, 780);
    s.step(2);
    s.tap(8, 780);
    s.step(2);
    // One call for each tap, the first of them sent a frame after the button appears. The room
    // stays the same and no confirm sound is played.
    EXPECT_EQ(s.scripted()->calls().count("links.open market://search?q=pub:tallowfynch"), 2);
    EXPECT_EQ(s.engine().room_name(), "room_start");
    EXPECT_EQ(s.engine().audio().plays("snd_confirm"), 0);
}

TEST(Promotion, SkipLeadsToTheMenuAndThePosterOpensTheFreeEdition) {
    GameFixture g;
    Session& s = g.start();
    reach_promotion(s);
    s.back();
    s.tap(240, 440);
    s.step(3);
    EXPECT_EQ(s.engine().room_name(), "room_ads") << "no back key here";
    EXPECT_TRUE(s.scripted()->calls().contains("links.open market://details?id=com.tallowfynch.silkwardstudio.free"));
    // The log is measured after the poster's tap, so the comparison below covers the skip alone.
    const int sounds = int(s.engine().audio().log().size());
    s.tap(392, 64);
    s.step(2);
    EXPECT_EQ(s.engine().room_name(), "room_menu");
    EXPECT_EQ(int(s.engine().audio().log().size()), sounds) << "skipping makes no sound";
}

TEST(BigButtons, UnfoldBeforeTakingPressesAndTheChosenOneLocksTheOthers) {
    GameFixture g;
    Session& s = g.start();
    reach_promotion(s);
    s.tap(392, 64);
    ASSERT_TRUE(s.run_until_room("room_menu"));
    auto* play = static_cast<par_big_button*>(find(s, "obj_big_button_play"));
    auto* dress = static_cast<par_big_button*>(find(s, "obj_big_button_dressup"));
    ASSERT_TRUE(play && dress);
    EXPECT_NEAR(play->path_position, 0.5, 0.01) << "Play floats half a path ahead";
    EXPECT_NEAR(dress->path_position, 0.0, 0.01);
    // Only a few frames after the room opens, so this tap falls in the unfolding. The ten frames
    // further down are enough for it to finish.
    s.step(3);
    s.tap(play->x, play->y);
    s.step(2);
    EXPECT_EQ(play->destroy_, 0) << "a press while unfolding does nothing";
    s.step(10);
    // Saved before the press, because being chosen lowers the depth by 100. Greater depths are
    // drawn first, so the chosen button ends up in front of the others.
    const double depth = play->depth;
    s.tap(play->x, play->y);
    s.step();
    EXPECT_EQ(play->destroy_, 1);
    EXPECT_EQ(play->depth, depth - 100);
    EXPECT_EQ(dress->enabled, 0);
    // The other button is pressed while the chosen one is still leaving, and must neither leave
    // too nor add a third confirm sound.
    s.tap(dress->x, dress->y);
    s.step(2);
    EXPECT_EQ(dress->destroy_, 0);
    EXPECT_EQ(s.engine().audio().plays("snd_confirm"), 2) << "start button and Play only";
    ASSERT_TRUE(s.run_until_room("room_game_menu", 25));
}

TEST(BigButtons, ChosenButtonGrowsAndFadesForTwentyFramesBeforeItsRoom) {
    GameFixture g;
    Session& s = g.start();
    reach_main_menu(s);
    auto* dress = static_cast<par_big_button*>(find(s, "obj_big_button_dressup"));
    s.press(dress->x, dress->y);
    s.step();
    // Read after the step that handled the press, so it is the number of that first leaving frame.
    // The + 1 below counts it in: the room changes 19 frames later.
    const long chosen = s.engine().frame_count();
    s.release();
    ASSERT_TRUE(s.run_until_room("room_dressup_main", 40));
    EXPECT_EQ(s.engine().frame_count() - chosen + 1, 20) << "20 leaving frames, counting the press frame";
}

TEST(MenuNavigation, BackKeysLeadHomeAndTheLogoReplaysWithoutReloading) {
    GameFixture g;
    Session& s = g.start();
    reach_main_menu(s);
    auto* play = find(s, "obj_big_button_play");
    s.tap(play->x, play->y);
    ASSERT_TRUE(s.run_until_room("room_game_menu"));
    s.back();
    s.step(2);
    EXPECT_EQ(s.engine().room_name(), "room_menu");
    s.state().coin = 4321;  // in memory only
    // The file says 5 while memory holds 4321. Going back to the start room must leave 4321, as a
    // second load would replace it.
    g.write_save("[player]\ncoins=5\n");
    s.back();
    s.step(2);
    EXPECT_EQ(s.engine().room_name(), "room_start");
    EXPECT_EQ(s.engine().audio().plays("snd_back"), 2);
    ASSERT_NE(find(s, "obj_logo"), nullptr);
    EXPECT_EQ(find(s, "obj_title"), nullptr) << "the sequence starts again from the logo";
    EXPECT_TRUE(run_until_exists(s, "obj_menu_start"));
    EXPECT_EQ(s.state().coin, 4321) << "the state is not loaded again";
    EXPECT_EQ(s.engine().audio().plays("snd_music0"), 1) << "the menu music plays on";
    // The start room is entered twice, but neither a second control object nor a second start of
    // the music may come of it.
    EXPECT_EQ(s.engine().count(obj_control::static_type()), 1);
}

TEST(MiniGameMenu, ButtonsShowTheBestScores) {
    GameFixture g;
    g.write_save("[player]\ngame_record1=0\ngame_record2=730\n");
    Session& s = g.start();
    reach_main_menu(s);
    auto* play = find(s, "obj_big_button_play");
    s.tap(play->x, play->y);
    ASSERT_TRUE(s.run_until_room("room_game_menu"));
    s.step(12);
    // The white "Best: " text stands right-aligned at x + 167 from y + 42.
    auto* puzzle = find(s, "obj_game_puzzle");
    int bright = 0;
    // The scan stays inside the area where the right-aligned text stands. A pixel counts when all
    // three channels are above 235, so the coloured parts of the button do not.
    for (int y = int(puzzle->y) + 44; y < int(puzzle->y) + 66; ++y)
        for (int x = int(puzzle->x) + 60; x < int(puzzle->x) + 166; ++x) {
            const Colour c = *s.renderer().screen_pixel(x, y);
            bright += colour_red(c) > 235 && colour_green(c) > 235 && colour_blue(c) > 235;
        }
    EXPECT_GT(bright, 40);
    s.tap(puzzle->x, puzzle->y);
    EXPECT_TRUE(s.run_until_room("room_game_puzzle", 30));
    // The back key does not leave a running game at once. The answer button it brings up has to be
    // tapped to return to the menu.
    s.back();  // asks whether to give the game up
    s.step();
    Instance* yes = find(s, "obj_pause_game_yes");
    ASSERT_NE(yes, nullptr);
    s.tap(yes->x, yes->y);
    s.step(2);
    EXPECT_EQ(s.engine().room_name(), "room_game_menu");
}

TEST(Particles, ComeBackFromBelowOnTheirOwnPathWithANewSpeed) {
    GameFixture g;
    Session& s = g.start();
    s.step(2);
    par_particle* p = nullptr;
    // Any small particle will do, and the loop ends with the youngest one. The type is checked
    // before the cast.
    for (Instance* i : s.engine().all_instances())
        if (i->is<obj_particle_small>()) p = static_cast<par_particle*>(i);
    ASSERT_NE(p, nullptr);
    const double first_speed = p->path_speed;
    EXPECT_GE(first_speed, 2);
    EXPECT_LT(first_speed, 3);
    EXPECT_GE(p->image_alpha, 0.5);
    double last_y = p->y;
    for (int f = 0; f < 2000; ++f) {
        s.step();
        // Particles rise, so y normally shrinks from frame to frame. A jump of more than 100
        // downwards can only be the return to the bottom, and the loop stops on that very frame.
        if (p->y > last_y + 100) break;  // it jumped back below the room
        last_y = p->y;
    }
    const SpriteInfo* info = s.assets().get(p->sprite_index);
    ASSERT_NE(info, nullptr);
    EXPECT_GT(p->y, 800);
    // It comes back just out of sight, at most its own height and one pixel below the 800-pixel
    // room, so it slides in instead of popping up.
    EXPECT_LT(p->y, 800 + info->height + 1);
    EXPECT_TRUE(p->on_path());
    EXPECT_GE(p->path_speed, 2);
    EXPECT_LT(p->path_speed, 3);
}

}  // namespace
}  // namespace sw::test
