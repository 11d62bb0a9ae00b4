// The player's state in gamedata.ini: first run, the gift-due rule, round trips,
// ownership keys, odd and bad files, and rewards the disk cannot take.
#include <algorithm>
#include <cmath>
#include <functional>

#include "game/character/compositor.h"
#include "game/rewards/gift.h"
#include "game/state/ownership.h"
#include "game/state/state.h"
#include "platform/ini.h"
#include "state/faults.h"
#include "support/harness.h"

namespace sw::test {
namespace {

TEST(SaveFile, FirstRunStartsWithDefaultsAndWritesNothing) {
    GameFixture g;
    Session& s = g.start();
    s.step(300);
    const GameState& st = s.state();
    EXPECT_EQ(st.coin, 0);
    EXPECT_EQ(st.coin_display, 0);
    EXPECT_EQ(st.first, 1);
    EXPECT_EQ(st.game_record1, 0);
    EXPECT_EQ(st.game_record2, 0);
    EXPECT_EQ(st.outfit.backdrop, 1);
    EXPECT_EQ(st.outfit[Category::Hijab].b, 15);
    EXPECT_EQ(st.outfit[Category::Abaya].b, 22);
    EXPECT_EQ(st.outfit[Category::Hijab].c2, 13471287);
    EXPECT_EQ(st.outfit[Category::Glass].c2, 16777215);
    EXPECT_EQ(st.outfit[Category::Bag].a + st.outfit[Category::Glass].a, 0);
    EXPECT_FALSE(std::filesystem::exists(g.data() + "/gamedata.ini"));
}

// A gift opened at 10:00 on day D stores next_date = D + 1 at 10:00.
TEST(SaveFile, GiftIsDueFromTheSecondCalendarDayAfterItWasOpened) {
    const double d_plus_1 = make_local(2026, 3, 11, 10, 0, 0);
    struct Case {
        const char* when;
        double clock;
        double stored_next;
        double expected_first;
    };
    const Case cases[] = {
        {"later on day D", make_local(2026, 3, 10, 23, 0, 0), d_plus_1, 0},
        {"early on day D+1", make_local(2026, 3, 11, 0, 5, 0), d_plus_1, 0},
        {"late on day D+1", make_local(2026, 3, 11, 23, 59, 0), d_plus_1, 0},
        {"day D+2", make_local(2026, 3, 12, 0, 0, 1), d_plus_1, 1},
        {"a month later", make_local(2026, 4, 12, 9, 0, 0), d_plus_1, 1},
        {"clock set back", make_local(2026, 3, 1, 9, 0, 0), d_plus_1, 0},
        {"never opened", make_local(2026, 3, 1, 9, 0, 0), 0, 1},
    };
    for (const Case& c : cases) {
        GameFixture g(c.clock);
        g.write_save("[player]\nfirst=0\nnext_date=" + IniFile::format(c.stored_next) + "\n");
        EXPECT_EQ(g.start().state().first, c.expected_first) << c.when;
    }
}

TEST(SaveFile, ADeletedFirstKeyReadsAsDueWhateverNextDateHolds) {
    GameFixture g(make_local(2026, 3, 10, 12, 0, 0));
    g.write_save("[player]\nnext_date=" + IniFile::format(make_local(2026, 3, 11, 10, 0, 0)) + "\ncoins=40\n");
    EXPECT_EQ(g.start().state().first, 1);
    EXPECT_EQ(g.session->state().coin, 40);
}

TEST(SaveFile, TheOutfitRoundTripsExactlyIncludingFractions) {
    GameFixture g;
    Session& s = g.start();
    Outfit& o = s.state().outfit;
    o.chr_skin = 37.25;
    o[Category::Hijab].a = 2;
    o[Category::Hijab].b = 17;
    o[Category::Hijab].c = 4;
    o[Category::Abaya].c1 = 3618815;
    o.backdrop = 6;
    save_dressup(s.game());
    o = Outfit{};
    reinitialize(s.game());
    EXPECT_EQ(o.chr_skin, 37.25);
    EXPECT_EQ(o[Category::Hijab].b, 17);
    EXPECT_EQ(o[Category::Abaya].c1, 3618815);
    EXPECT_EQ(o.backdrop, 6);
    EXPECT_EQ(g.saved("player", "skin"), 37.25);
    EXPECT_EQ(g.saved("player", "hijabC"), 4);
    EXPECT_EQ(g.saved("player", "coins"), -12345) << "only the outfit keys are written";
}

TEST(SaveFile, ResetPutsTheDefaultsInMemoryOnly) {
    GameFixture g;
    g.write_save("[player]\nhijabA=3\nhijabB=18\nbackdrop=5\n");
    Session& s = g.start();
    EXPECT_EQ(s.state().outfit.backdrop, 5);
    reset_dressup(s.game());
    EXPECT_EQ(s.state().outfit[Category::Hijab].a, 0);
    EXPECT_EQ(s.state().outfit.backdrop, 1);
    EXPECT_EQ(s.engine().background(), s.engine().sprite("bg_backdrop_1"));
    EXPECT_EQ(g.saved("player", "backdrop"), 5) << "nothing is written";
}

TEST(SaveFile, OwnershipKeysFollowStyleAndVariant) {
    GameFixture g;
    g.write_save("[hijab]\nA3B5=1\nA1B1=1\n[abaya]\nA2B9=1\n[background]\nA4=1\n[bag]\nA5=1\n[shoes]\nA9=1\n");
    Session& s = g.start();
    // A hijab stored as hijabA 2, hijabB 17, hijabC 4 is style 3, variant 5: key A3B5.
    OwnershipTable hijab, abaya, background, bag, glass, shoes;
    init_ownership(s.game(), Category::Hijab, hijab);
    init_ownership(s.game(), Category::Abaya, abaya);
    init_ownership(s.game(), Category::Backdrop, background);
    init_ownership(s.game(), Category::Bag, bag);
    init_ownership(s.game(), Category::Glass, glass);
    init_ownership(s.game(), Category::Shoes, shoes);
    EXPECT_EQ(category_row(Category::Hijab).ownership_key(2 + 1, 4 + 1), "A3B5");
    EXPECT_TRUE(hijab.owned(3, 5));
    EXPECT_FALSE(hijab.owned(3, 4));
    EXPECT_TRUE(abaya.owned(2, 9));
    EXPECT_TRUE(background.owned(1, 4));
    EXPECT_EQ(category_row(Category::Backdrop).ownership_key(1, 4), "A4");
    EXPECT_TRUE(bag.owned(1, 5));
    EXPECT_FALSE(glass.owned(1, 2));
    EXPECT_TRUE(shoes.owned(1, 9));
    EXPECT_FALSE(shoes.owned(1, 10)) << "outside the table is never owned";
    EXPECT_STREQ(category_row(Category::Hijab).b_layer_sprite(17), "spr_chr_hijabB_17");
    EXPECT_STREQ(category_row(Category::Abaya).b_layer_sprite(24), "spr_chr_abayaB_24");
    EXPECT_STREQ(category_row(Category::Bag).b_layer_sprite(3), "spr_chr_bagB") << "B is a frame of one sprite";
    EXPECT_STREQ(backdrop_sprite(8), "bg_backdrop_8");
}

TEST(SaveFile, BadFilesStartWithDefaultsForWhatCannotBeRead) {
    const std::string files[] = {
        "",
        "[player]\ncoins=1200\nskin=4",                 // truncated mid-file
        "[player]\ncoins=nan\nfirst=inf\nskin=-1e308\n",  // not numbers, huge
        std::string("\x89PNG\r\n\x1a\n\0\0\0", 11),
        "[player\ncoins=50\n",
    };
    for (const std::string& text : files) {
        GameFixture g;
        g.write_save(text);
        Session& s = g.start();
        s.step(5);
        EXPECT_TRUE(s.state().first == 1 || s.state().first == 0);
        EXPECT_FALSE(std::isnan(s.state().coin));
    }
    GameFixture g;
    g.write_save("[player]\ncoins=1200\nskin=4");
    EXPECT_EQ(g.start().state().coin, 1200);
    EXPECT_EQ(g.session->state().outfit.chr_skin, 4);
}

TEST(SaveFile, OutOfRangeImageNumbersDrawNothingAndNeverCrash) {
    GameFixture g;
    g.write_save(
        "[player]\nhijabA=99\nhijabB=-5\nhijabC=2.5\nabayaB=1e300\nabayaC=-1\nbagA=7\nbagB=nan\nglassA=3\n"
        "shoesA=100000000000\nbackdrop=0\nskin=-50\n");
    Session& s = g.start();
    s.step(2);
    main_draw(s.game());
    mini_draw(s.game());
    portrait_draw(s.game());
    EXPECT_STREQ(backdrop_sprite(0), "");
    EXPECT_STREQ(category_row(Category::Hijab).b_layer_sprite(-5), "");
    EXPECT_STREQ(category_row(Category::Hijab).b_layer_sprite(21), "");
    EXPECT_STREQ(category_row(Category::Abaya).b_layer_sprite(1e300), "");
    EXPECT_EQ(s.state().outfit[Category::Hijab].a, 99) << "stored values are kept as they are";
}

// Every key the game keeps in gamedata.ini, by section.
std::vector<std::pair<std::string, std::string>> every_key() {
    std::vector<std::pair<std::string, std::string>> keys;
    for (const char* k : {"first", "next_date", "coins", "game_record1", "game_record2"}) keys.emplace_back("player", k);
    Outfit().each([&](const std::string& k, double&) { keys.emplace_back("player", k); });
    auto table = [&](const char* section, int rows, int cols) {
        const CategoryRow& owner =
            *std::find_if(categories().begin(), categories().end(), [&](const CategoryRow& c) { return c.section == std::string(section); });
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= cols; ++c) keys.emplace_back(section, owner.ownership_key(r, c));
    };
    table("hijab", 6, 5);
    table("abaya", 3, 9);
    table("background", 1, 8);
    table("bag", 1, 5);
    table("glass", 1, 5);
    table("shoes", 1, 9);
    return keys;
}

std::string every_key_set_to(const std::string& value) {
    std::string text, section;
    for (const auto& [sec, key] : every_key()) {
        if (sec != section) text += "[" + (section = sec) + "]\n";
        text += key + "=" + value + "\n";
    }
    return text;
}

// Save files as editors, full disks and bad luck leave them. The game reads what can
// be read, runs on with it, and its next write keeps every key it found.
TEST(SaveFile, OddSaveFilesAreReadAsFarAsTheyGoAndNothingIsLostOnTheNextWrite) {
    std::string many = "[player]\n";
    for (int i = 0; i < 100000; ++i) many += "k" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    struct Case {
        const char* name;
        std::string text;
        double coins;       // as the game reads it
        bool walk = false;  // also play through the menu, the hub and an item room on it
    };
    const Case cases[] = {
        {"byte-order mark", "\xEF\xBB\xBF[player]\ncoins=5000\nhijabA=2\n", 5000},
        {"CR line ends", "[player]\r\ncoins=5000\r\nhijabA=2\r\n", 5000},
        {"NUL bytes", std::string("[player]\ncoins=5000\n\0\0\0garbage\nhij\0abA=3\nhijabA=2\n", 48), 5000},
        {"a 10 MB line", "[player]\nnote=" + std::string(10 << 20, 'x') + "\ncoins=5000\n", 5000},
        {"a key twice", "[player]\ncoins=1\ncoins=5000\n", 5000},
        {"a section twice", "[player]\ncoins=1\n[hijab]\nA1B3=1\n[player]\ncoins=5000\n", 5000},
        {"keys before any section", "coins=1\n[player]\ncoins=5000\n", 5000},
        {"100k keys", many + "coins=5000\n", 5000},
        {"every key NaN", every_key_set_to("nan"), 0, true},
        {"every key infinite", every_key_set_to("-inf"), 0, true},
        {"every key 1e308", every_key_set_to("1e308"), 1e308, true},
        {"every key -1e308", every_key_set_to("-1e308"), -1e308, true},
        {"every key text", every_key_set_to("lots"), 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameFixture g;
        g.write_save(c.text);
        Session& s = g.start();
        EXPECT_EQ(s.state().coin, c.coins);
        if (c.walk) {
            reach_hub(s);
            ASSERT_TRUE(tap_on(s, "obj_mbtn_hijab"));
            ASSERT_TRUE(s.run_until_room("room_dressup_hijab", 40));
            s.step(40);
            main_draw(s.game());
            mini_draw(s.game());
            portrait_draw(s.game());
        } else {
            s.step(5);
            EXPECT_EQ(s.state().outfit[Category::Hijab].a, c.text.find("hijabA=2") != std::string::npos ? 2 : 0);
        }
        // A reminder arrives: the game deletes "first", which writes the file anew.
        s.scripted()->notify({{"type", "local"}, {"status", "1"}, {"data", "daily_reward"}});
        s.step(2);
        IniFile before, after;
        before.load(c.text);
        after.open(g.data() + "/gamedata.ini");
        EXPECT_EQ(after.read("player", "first", -7), -7);
        for (const auto& [section, key] : every_key()) {
            if (key == "first") continue;
            ASSERT_EQ(after.read(section, key, -7), before.read(section, key, -7)) << section << " " << key;
        }
        before.remove("player", "first");
        EXPECT_EQ(after.text(), before.text()) << "every other key is kept as it was";
    }
}

TEST(SaveFile, ANextDateOutsideTheCalendarNeverMakesTheGiftDueAtRandom) {
    struct Case {
        double next_date;
        double first;  // after the gift-due rule, with 0 stored
    };
    const Case cases[] = {
        {1e13, 0},  {1e17, 0},  {1e308, 0},       // far ahead: a later day than today
        {-1e13, 1}, {-1e17, 1}, {-1e308, 1}, {-1, 1},  // before 1970: an earlier day
    };
    const double today = make_local(2026, 6, 1, 10, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next_date);
        GameFixture g(today);
        g.write_save("[player]\nfirst=0\nnext_date=" + IniFile::format(c.next_date) + "\n");
        EXPECT_EQ(g.start().state().first, c.first);
        if (c.first == 0) EXPECT_GT(calendar_day(c.next_date), calendar_day(today));
        else EXPECT_LT(calendar_day(c.next_date), calendar_day(today));
    }
    EXPECT_LT(calendar_day(std::nan("")), calendar_day(today));
    EXPECT_EQ(add_day(1e308), 1e308) << "a day beyond the calendar is a day of seconds, not a crash";
    const LocalTime far = local_time(1e308);
    EXPECT_EQ(far.year, 1970);
}

void menu_to_hub(Session& s) {
    ASSERT_TRUE(tap_on(s, "obj_big_button_dressup"));
    ASSERT_TRUE(s.run_until_room("room_dressup_main"));
    s.step(12);
}

// The disk is full when the daily gift is taken: the prize and the gift's dates stay
// in memory, and the next write that succeeds, whichever it is, stores them too.
TEST(SaveFile, RewardsTheDiskCannotTakeWaitInMemoryAndGoWithTheNextWrite) {
    struct Case {
        const char* next_write;
        double spent;
        std::function<void(Session&)> act;
    };
    const Case cases[] = {
        {"a design confirmed on the finish screen", 0,
         [](Session& s) {
             menu_to_hub(s);
             ASSERT_TRUE(tap_on(s, "obj_mbtn_confirm"));
             ASSERT_TRUE(s.run_until_room("room_finish", 30));
             s.step(22);
             ASSERT_TRUE(tap_on(s, "obj_confirm_finish"));
             ASSERT_TRUE(s.run_until_room("room_menu", 40));
         }},
        {"a purchase", 200,
         [](Session& s) {
             menu_to_hub(s);
             ASSERT_TRUE(tap_on(s, "obj_mbtn_hijab"));
             ASSERT_TRUE(s.run_until_room("room_dressup_hijab", 40));
             s.step(32);
             Instance* item = find(s, "obj_btn_hijabA1B3");
             s.tap(item->x, item->y);
             s.step(2);
             ASSERT_TRUE(tap_on(s, "obj_buy_yes"));
             s.step(2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next_write);
        GameFixture g(make_local(2026, 3, 10, 21, 30, 0));
        g.write_save("[player]\ncoins=40\n");
        Session& s = g.start();
        reach_main_menu(s);
        double prize = 0;
        {
            DiskFull full;
            ASSERT_TRUE(tap_on(s, "obj_open_gift"));
            s.step(2);
            auto* dialog = static_cast<obj_get_reward*>(find(s, "obj_get_reward"));
            ASSERT_NE(dialog, nullptr);
            prize = dialog->prize;
            ASSERT_TRUE(tap_on(s, "obj_gift_ok"));
            s.step(2);
        }
        EXPECT_EQ(s.state().coin, 40 + prize) << "the prize is the player's";
        EXPECT_EQ(s.state().first, 0);
        EXPECT_EQ(g.saved("player", "coins"), 40) << "the disk took nothing";
        EXPECT_EQ(g.saved("player", "next_date"), -12345);
        EXPECT_EQ(s.state().unsaved.size(), 3u) << "coins, first and next_date wait";

        c.act(s);
        const double balance = 40 + prize - c.spent;
        EXPECT_EQ(s.state().coin, balance);
        EXPECT_EQ(g.saved("player", "coins"), balance);
        EXPECT_EQ(g.saved("player", "first"), 0);
        EXPECT_EQ(g.saved("player", "next_date"), s.state().next_date);
        EXPECT_TRUE(s.state().unsaved.empty());

        // The next start finds the gift taken and the prize in the balance.
        Session& again = g.start();
        EXPECT_EQ(again.state().coin, balance);
        EXPECT_EQ(again.state().first, 0);
    }
}

// A design confirmed while the disk is full is still the last confirmed design: an
// abort in the hub goes back to it, and the next write stores it.
TEST(SaveFile, ADesignTheDiskCannotTakeStaysTheConfirmedOne) {
    GameFixture g;
    g.write_save("[player]\nhijabA=1\nhijabB=16\ncoins=300\n");
    Session& s = g.start();
    Outfit& o = s.state().outfit;
    o[Category::Hijab].a = 4;
    o[Category::Hijab].b = 19;
    o.chr_skin = 37.25;
    {
        DiskFull full;
        save_dressup(s.game());
    }
    EXPECT_EQ(g.saved("player", "hijabA"), 1);
    o = Outfit{};
    reinitialize(s.game());
    EXPECT_EQ(o[Category::Hijab].a, 4);
    EXPECT_EQ(o[Category::Hijab].b, 19);
    EXPECT_EQ(o.chr_skin, 37.25);
    EXPECT_TRUE(save_player_value(s.game(), "game_record1", 90));
    EXPECT_EQ(g.saved("player", "hijabA"), 4);
    EXPECT_EQ(g.saved("player", "skin"), 37.25);
    EXPECT_EQ(g.saved("player", "coins"), 300);
    EXPECT_EQ(g.saved("player", "game_record1"), 90);
}

}  // namespace
}  // namespace sw::test
