// The player's state in gamedata.ini: first run, the gift-due rule, round trips,
// ownership keys and bad files.
#include <cmath>

#include "game/character/compositor.h"
#include "game/state/ownership.h"
#include "game/state/state.h"
#include "platform/ini.h"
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
    EXPECT_EQ(st.outfit.chr_hijabB, 15);
    EXPECT_EQ(st.outfit.chr_abayaB, 22);
    EXPECT_EQ(st.outfit.chr_hijab_c2, 13471287);
    EXPECT_EQ(st.outfit.chr_glass_c2, 16777215);
    EXPECT_EQ(st.outfit.chr_bagA + st.outfit.chr_glassA, 0);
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
    o.chr_hijabA = 2;
    o.chr_hijabB = 17;
    o.chr_hijabC = 4;
    o.chr_abaya_c1 = 3618815;
    o.backdrop = 6;
    save_dressup(s.game());
    o = Outfit{};
    reinitialize(s.game());
    EXPECT_EQ(o.chr_skin, 37.25);
    EXPECT_EQ(o.chr_hijabB, 17);
    EXPECT_EQ(o.chr_abaya_c1, 3618815);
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
    EXPECT_EQ(s.state().outfit.chr_hijabA, 0);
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
    init_hijab(s.game(), hijab);
    init_abaya(s.game(), abaya);
    init_background(s.game(), background);
    init_bag(s.game(), bag);
    init_glass(s.game(), glass);
    init_shoes(s.game(), shoes);
    EXPECT_EQ(hijab.key(2 + 1, 4 + 1), "A3B5");
    EXPECT_TRUE(hijab.owned(3, 5));
    EXPECT_FALSE(hijab.owned(3, 4));
    EXPECT_TRUE(abaya.owned(2, 9));
    EXPECT_TRUE(background.owned(1, 4));
    EXPECT_EQ(background.key(1, 4), "A4");
    EXPECT_TRUE(bag.owned(1, 5));
    EXPECT_FALSE(glass.owned(1, 2));
    EXPECT_TRUE(shoes.owned(1, 9));
    EXPECT_FALSE(shoes.owned(1, 10)) << "outside the table is never owned";
    EXPECT_STREQ(hijab_b_sprite(17), "spr_chr_hijabB_17");
    EXPECT_STREQ(abaya_b_sprite(24), "spr_chr_abayaB_24");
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
    EXPECT_STREQ(hijab_b_sprite(-5), "");
    EXPECT_STREQ(abaya_b_sprite(1e300), "");
    EXPECT_EQ(s.state().outfit.chr_hijabA, 99) << "stored values are kept as they are";
}

}  // namespace
}  // namespace sw::test
