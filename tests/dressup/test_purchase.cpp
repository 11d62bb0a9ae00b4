// The shop of the item rooms: buying, declining and refusing, and a purchase the
// disk cannot take.
#include <functional>
#include <memory>

#include "dressup/item_room_support.h"
#include "game/dressup/purchase.h"
#include "state/faults.h"

namespace sw::test {
namespace {

// Buys, declines and fails to buy items, checking each outcome in memory (coins, price, active
// flag) and in the save file through saved(). A tap on a locked item opens a dialog, and two
// frames after the answer its effect is in place. A successful purchase restarts the room, so its
// buttons must be looked up again, while a declined or failed one returns to the same room and the
// same buttons. The class adds nothing to ItemRoom but a suite name of its own.
class Purchase : public ItemRoom {};

// Says yes in the buy dialog of hijab A1B3 with just its price to spend: the
// diamonds go and the item is owned, both in the save.
void buy_a1b3_with_the_last_200(Session& s, const GameFixture& g) {
    // A failed ASSERT only leaves this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    ASSERT_TRUE(tap_on(s, "obj_buy_yes"));
    s.step(2);
    EXPECT_EQ(s.state().coin, 0);
    EXPECT_EQ(g.saved("player", "coins"), 0);
    EXPECT_EQ(g.saved("hijab", "A1B3"), 1);
    // The count covers the whole session, so the helper fits only a session's first successful
    // purchase.
    EXPECT_EQ(s.engine().audio().plays("snd_buy"), 1);
}

TEST_F(Purchase, APricedItemOpensTheBuyDialogOnlyWhenAffordable) {
    struct Case {
        double coins;
        const char* dialog;
    };
    // The two sides of the limit for a price of 200: 199 coins are refused, and exactly 200 are
    // enough.
    for (const Case c : {Case{199, "obj_buy_failed"}, Case{200, "obj_buy"}}) {
        // Each case needs its own fixture, because the coins come from a save written before the
        // session starts.
        GameFixture fresh;
        fresh.write_save("[player]\ncoins=" + std::to_string(int(c.coins)) + "\n");
        Session& s = fresh.start();
        ASSERT_TRUE(enter_from_hub(s, "obj_mbtn_hijab", "room_dressup_hijab"));
        s.step(32);
        Instance* locked = find(s, "obj_btn_hijabA1B3");
        EXPECT_EQ(static_cast<par_item_buttons*>(locked)->price, 200);
        // The whole log is counted, so a sound of any name would be noticed.
        const size_t sounds = s.engine().audio().log().size();
        s.tap(locked->x, locked->y);
        s.step(2);
        EXPECT_NE(find(s, c.dialog), nullptr) << c.coins;
        EXPECT_EQ(s.engine().audio().log().size(), sounds) << "a tap on a locked item is silent";
        EXPECT_FALSE(locked->active());
    }
}

TEST_F(Purchase, BuyingPaysSavesRestartsTheRoomAndTheItemIsThenFree) {
    Session& s = open("obj_mbtn_hijab", "room_dressup_hijab", "[player]\ncoins=200\n");
    s.step(32);
    tap(button("obj_btn_hijabA1B3"));
    s.step(2);
    auto* dialog = static_cast<obj_buy*>(find(s, "obj_buy"));
    ASSERT_NE(dialog, nullptr);
    // The dialog carries the price together with the section and key under which the save will
    // record the item.
    EXPECT_EQ(dialog->item_price, 200);
    EXPECT_EQ(dialog->item_section, "hijab");
    EXPECT_EQ(dialog->item_key, "A1B3");
    ASSERT_NO_FATAL_FAILURE(buy_a1b3_with_the_last_200(s, g));
    EXPECT_EQ(find(s, "obj_buy"), nullptr) << "the room started afresh";
    par_item_buttons* bought = button("obj_btn_hijabA1B3");
    // The alpha starts below zero, which leaves frames in which the price can be brought up to
    // date while the button is still unseen.
    EXPECT_LT(bought->image_alpha, 0) << "fading in again";
    s.step(2);
    EXPECT_EQ(bought->price, 0) << "owned, so it draws free before it is seen";
    s.step(30);
    tap(bought);
    EXPECT_TRUE(s.run_until_room("room_dressup_hijab_c", 15));
    // The variant counts from 0, so B3 is stored as 2.
    EXPECT_EQ(s.state().pending[Category::Hijab].c, 2);
}

TEST_F(Purchase, DecliningOrRefusalChangesNothing) {
    Session& s = open("obj_mbtn_shoes", "room_dressup_shoes", "[player]\ncoins=500\n");
    s.step(32);
    tap(button("obj_btn_shoesA2"));
    s.step(2);
    ASSERT_TRUE(tap_on(s, "obj_buy_no"));
    s.step(2);
    EXPECT_EQ(find(s, "obj_buy"), nullptr);
    EXPECT_EQ(s.state().coin, 500);
    EXPECT_EQ(g.saved("shoes", "A2"), -12345);
    EXPECT_TRUE(button("obj_btn_shoesA2")->active());
    tap(button("obj_btn_shoesA3"));  // 1000: too dear
    s.step(2);
    // Counted just before the OK, so that only the sound of closing the dialog is added.
    const int confirms = s.engine().audio().plays("snd_confirm");
    ASSERT_TRUE(tap_on(s, "obj_buy_ok"));
    s.step(2);
    EXPECT_EQ(s.engine().audio().plays("snd_confirm"), confirms + 1);
    EXPECT_EQ(find(s, "obj_buy_failed"), nullptr);
    EXPECT_EQ(s.state().coin, 500);
}

// The disk fails just as the player says yes: the item must neither be paid for nor
// be sold twice, and the player is told.
TEST_F(Purchase, APurchaseTheSaveFileCannotTakeIsNotPaidAndThePlayerIsTold) {
    struct Case {
        const char* fault;
        // The two functions work as a pair: whatever fail breaks, mend must restore, so that the
        // same item can be bought afterwards.
        std::function<void(GameFixture&, std::unique_ptr<DiskFull>&)> fail, mend;
    };
    const Case cases[] = {
        {"a full disk", [](GameFixture&, std::unique_ptr<DiskFull>& d) { d = std::make_unique<DiskFull>(); },
         [](GameFixture&, std::unique_ptr<DiskFull>& d) { d.reset(); }},
        {"the data folder replaced by a file",
         [](GameFixture& g, std::unique_ptr<DiskFull>&) { replace_folder_with_file(g.data()); },
         [](GameFixture& g, std::unique_ptr<DiskFull>&) {
             // With the folder back, the save of 200 coins is written again, so the checks after
             // it find the same contents as in the full disk case.
             put_folder_back(g.data());
             g.write_save("[player]\ncoins=200\n");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // This fixture hides the one of the class, giving each fault a fresh save and session.
        GameFixture g;
        g.write_save("[player]\ncoins=200\n");
        Session& s = g.start();
        ASSERT_TRUE(enter_from_hub(s, "obj_mbtn_hijab", "room_dressup_hijab"));
        s.step(32);
        auto* item = static_cast<par_item_buttons*>(find(s, "obj_btn_hijabA1B3"));
        s.tap(item->x, item->y);
        s.step(2);
        ASSERT_NE(find(s, "obj_buy"), nullptr);

        // Holds the fault for the full disk case and stays empty in the other. If an ASSERT leaves
        // the test early, its destructor still ends the fault.
        std::unique_ptr<DiskFull> disk;
        c.fail(g, disk);
        ASSERT_TRUE(tap_on(s, "obj_buy_yes"));
        s.step(2);
        // Mended before the checks, because saved() has to read the file from a working disk.
        c.mend(g, disk);
        EXPECT_EQ(s.state().coin, 200) << "nothing is paid";
        EXPECT_EQ(s.engine().audio().plays("snd_buy"), 0);
        EXPECT_EQ(g.saved("hijab", "A1B3"), -12345);
        EXPECT_EQ(g.saved("player", "coins"), 200);
        EXPECT_EQ(find(s, "obj_buy"), nullptr);
        auto* told = static_cast<obj_buy_unsaved*>(find(s, "obj_buy_unsaved"));
        ASSERT_NE(told, nullptr) << "the player sees why";
        EXPECT_EQ(told->snapshot.size(), 30u) << "the row as it stood, under the veil";
        // The failed purchase did not restart the room, so the pointer taken before the dialog
        // still refers to the button on screen.
        EXPECT_EQ(item->price, 200) << "still locked";
        EXPECT_FALSE(item->active());
        EXPECT_NE(find(s, "obj_buy_ok"), nullptr);
        EXPECT_TRUE(s.scripted()->calls().contains("log could not save the purchase of hijab A1B3"));

        ASSERT_TRUE(tap_on(s, "obj_buy_ok"));
        s.step(2);
        EXPECT_EQ(find(s, "obj_buy_unsaved"), nullptr);
        EXPECT_TRUE(item->active());
        EXPECT_EQ(s.engine().room_name(), "room_dressup_hijab") << "back in the room as it stood";

        // The disk is fine again: the same item is bought once, for its price.
        s.tap(item->x, item->y);
        s.step(2);
        // The failed attempt played no purchase sound and took no coins, so the helper's count of
        // one and balance of 0 hold here too.
        ASSERT_NO_FATAL_FAILURE(buy_a1b3_with_the_last_200(s, g));
    }
}


}  // namespace
}  // namespace sw::test
