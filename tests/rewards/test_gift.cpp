// The daily gift: shown while due, its reminder and next date, and the prize.
#include <map>

#include "game/rewards/gift.h"
#include "platform/ini.h"
#include "support/harness.h"

namespace sw::test {
namespace {

TEST(Gift, ADueGiftSchedulesTheReminderRecordsTheDateAndPaysItsPrizeOnce) {
    GameFixture g(make_local(2026, 3, 10, 21, 30, 0));
    // With neither first nor next_date in the save, the gift counts as due.
    g.write_save("[player]\ncoins=40\n");
    Session& s = g.start();
    reach_main_menu(s);
    auto* box = static_cast<obj_open_gift*>(find(s, "obj_open_gift"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->x, 120);
    EXPECT_EQ(box->y, 672);
    ASSERT_TRUE(tap_on(s, "obj_open_gift"));
    s.step();
    const double opened = s.scripted()->clock().now();
    ASSERT_EQ(s.scripted()->scheduled().size(), 1u);
    const auto& note = s.scripted()->scheduled()[0];
    EXPECT_EQ(note.title, "Salaam!");
    EXPECT_EQ(note.text, "Silkward Studio Has A Present");
    EXPECT_EQ(note.data, "daily_reward");
    // The reminder is set for the same time of day one day on: opened on the 10th at 21:30, due on
    // the 11th at 21:30.
    const LocalTime when = local_time(note.when);
    EXPECT_EQ(when.day, 11);
    EXPECT_EQ(when.hour, 21);
    EXPECT_EQ(when.minute, 30);
    EXPECT_NEAR(g.saved("player", "next_date"), add_day(opened), 1.0);
    EXPECT_EQ(g.saved("player", "first"), 0) << "taken before it is paid";
    EXPECT_EQ(s.engine().audio().plays("snd_applause"), 1);
    auto* dialog = static_cast<obj_get_reward*>(find(s, "obj_get_reward"));
    ASSERT_NE(dialog, nullptr);
    // Copied now because the dialog is gone once OK is tapped, and the amount is still needed to
    // check the coins.
    const double prize = dialog->prize;
    EXPECT_TRUE(prize == 500 || prize == 1000 || prize == 2000);
    EXPECT_FALSE(find(s, "obj_room_menu")->active()) << "no preview under the dialog";
    s.back();
    s.step(2);
    EXPECT_NE(find(s, "obj_get_reward"), nullptr) << "the back key does not throw the prize away";
    ASSERT_TRUE(tap_on(s, "obj_gift_ok"));
    s.step(2);
    // The prize is added to the 40 coins of the save, both in the running state and on disk.
    EXPECT_EQ(s.state().coin, 40 + prize);
    EXPECT_EQ(g.saved("player", "coins"), 40 + prize);
    EXPECT_EQ(s.engine().audio().plays("snd_buy"), 1);
    EXPECT_EQ(find(s, "obj_get_reward"), nullptr);
    EXPECT_EQ(find(s, "obj_open_gift"), nullptr);
}

TEST(Gift, NoBoxWhenNotDueAndAReminderShowsItOnlyAtTheNextVisit) {
    GameFixture g(make_local(2026, 3, 10, 12, 0, 0));
    // The next gift is due on the 11th at 10:00, 22 hours after this clock starts.
    g.write_save("[player]\nfirst=0\nnext_date=" + IniFile::format(make_local(2026, 3, 11, 10, 0, 0)) + "\n");
    Session& s = g.start();
    reach_main_menu(s);
    EXPECT_EQ(find(s, "obj_open_gift"), nullptr);
    // The same data string the game gives its own reminder. Its arrival alone brings the gift: the
    // clock is still far short of next_date when the box appears on coming back to the menu.
    s.scripted()->notify({{"type", "local"}, {"status", "1"}, {"data", "daily_reward"}});
    s.step(2);
    EXPECT_EQ(find(s, "obj_open_gift"), nullptr) << "the menu on screen does not change";
    ASSERT_TRUE(tap_on(s, "obj_big_button_play"));
    ASSERT_TRUE(s.run_until_room("room_game_menu"));
    s.back();
    ASSERT_TRUE(s.run_until_room("room_menu", 5));
    EXPECT_NE(find(s, "obj_open_gift"), nullptr);
}

TEST(Gift, PrizesComeInTheirProportions) {
    GameFixture g;
    Session& s = g.start();
    reach_main_menu(s);
    std::map<double, int> seen;
    double total = 0;
    const int n = 3000;
    for (int i = 0; i < n; ++i) {
        // The prize is drawn as the dialog is created, so it can be read at once. Closing and
        // stepping clears each dialog away before the next.
        auto* d = static_cast<obj_get_reward*>(s.engine().create<obj_get_reward>(0, 0));
        ++seen[d->prize];
        total += d->prize;
        par_pause::close(s.engine());
        s.step();
    }
    // Counted before the lookups below, since seen[500] would itself add a missing prize to the
    // map.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen[500] / double(n), 0.5, 0.04);
    EXPECT_NEAR(seen[2000] / double(n), 1.0 / 6, 0.03);
    // Shares of 1/2, 1/3 and 1/6 give 250 + 333.33 + 333.33 = 916.67 on average. Over 3000 draws
    // each tolerance is about four standard deviations or more.
    EXPECT_NEAR(total / n, 916.67, 40);
}

}  // namespace
}  // namespace sw::test
