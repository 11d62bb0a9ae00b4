// The dialog layer, tried with a dialog over the main menu's big buttons: the
// snapshot, deactivation, the veil and message, and the ways it closes.
#include "game/character/compositor.h"
#include "game/frontend/menus.h"
#include "game/game.h"
#include "game/state/control.h"
#include "game/ui/dialog.h"
#include "support/harness.h"

namespace sw::test {
namespace {

// A dialog as the menu's own dialogs are made: it covers the big buttons.
class obj_test_dialog : public par_pause {
    SW_OBJECT(obj_test_dialog, par_pause)
public:
    void on_create() override {
        back_closes = true;
        take_snapshot<par_big_button>();
        engine().deactivate(obj_room_menu::static_type());
        engine().deactivate(par_big_button::static_type());
        engine().create<obj_pause_no>(kNoX, kButtonY);
    }
    void on_draw() override {
        draw_snapshot();
        interface_draw(game_of(*this));
        draw_veil();
        draw_message("Are you sure?#Really?");
    }
};

class DialogLayer : public ::testing::Test {
protected:
    void SetUp() override {
        g.write_save("[player]\ncoins=100\n");
        Session& s = g.start();
        reach_main_menu(s);
    }
    Session& s() { return *g.session; }
    par_big_button* play() { return static_cast<par_big_button*>(find(s(), "obj_big_button_play")); }
    GameFixture g;
};

TEST_F(DialogLayer, FreezesTheControlsAsTheyLookedAndCoversThemWithTheVeil) {
    // Open it while the buttons are still unfolding: the room is entered anew.
    s().engine().goto_room("room_menu");
    s().step(4);
    const double xscale = play()->image_xscale;
    ASSERT_LT(xscale, 1);
    auto* d = static_cast<obj_test_dialog*>(s().engine().create<obj_test_dialog>(0, 0));
    ASSERT_EQ(d->snapshot.size(), 2u);
    EXPECT_EQ(d->snapshot[0].xscale, xscale);
    s().step(30);
    EXPECT_EQ(play()->image_xscale, xscale) << "the covered buttons stand still";
    EXPECT_FALSE(play()->active());
    EXPECT_EQ(d->snapshot[0].xscale, xscale) << "and are drawn as they were";
    // The message band is darker than the rest of the veil.
    const Colour band = *s().renderer().screen_pixel(470, 480);
    const Colour rest = *s().renderer().screen_pixel(470, 560);
    EXPECT_LT(colour_red(band) + colour_green(band) + colour_blue(band),
              colour_red(rest) + colour_green(rest) + colour_blue(rest));
    // No preview: only what the dialog draws is under the veil.
    EXPECT_EQ(s().engine().count(obj_room_menu::static_type()), 0);
}

TEST_F(DialogLayer, TheDiamondCountKeepsRisingUnderTheDialog) {
    s().engine().create<obj_test_dialog>(0, 0);
    s().state().coin += 100;
    s().step(5);
    EXPECT_EQ(s().state().coin_display, 150);
}

TEST_F(DialogLayer, TheNoButtonClosesWithTheConfirmSoundAndTheMenuResumes) {
    s().engine().create<obj_test_dialog>(0, 0);
    s().step();
    const int confirms = s().engine().audio().plays("snd_confirm");
    Instance* no = find(s(), "obj_pause_no");
    ASSERT_NE(no, nullptr);
    s().tap(no->x, no->y);
    s().step(2);
    EXPECT_EQ(s().engine().audio().plays("snd_confirm"), confirms + 1);
    EXPECT_EQ(s().engine().count(par_pause::static_type()), 0) << "dialog and buttons go together";
    EXPECT_TRUE(play()->active());
    s().tap(play()->x, play()->y);
    EXPECT_TRUE(s().run_until_room("room_game_menu", 30)) << "the menu works again";
}

TEST_F(DialogLayer, TheBackKeyClosesSilentlyAndTheScreenBelowDoesNotTakeIt) {
    s().engine().create<obj_test_dialog>(0, 0);
    s().step();
    const size_t sounds = s().engine().audio().log().size();
    s().back();
    s().step(2);
    EXPECT_EQ(s().engine().room_name(), "room_menu") << "the menu's back key was frozen";
    EXPECT_EQ(s().engine().audio().log().size(), sounds);
    EXPECT_EQ(s().engine().count(par_pause::static_type()), 0);
    s().back();
    s().step(2);
    EXPECT_EQ(s().engine().room_name(), "room_start");
}

}  // namespace
}  // namespace sw::test
