// The player's state in gamedata.ini: first run, the gift-due rule, round trips,
// ownership keys, odd and bad files, and rewards the disk cannot take.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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

// GameFixture makes the data folder up front, so a missing gamedata.ini after 300 frames means the
// game wrote nothing, not that it had nowhere to write.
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
    // The rule compares calendar days, not hours passed. With 11 March 10:00 stored, 23:59 on the
    // 11th is almost 14 hours past it and still not due, while one second into the 12th is due.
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
        // The clock is fixed when the fixture is built, so each case needs a fixture of its own. A
        // stored 0 lies in 1970, an earlier day than today, which is why a gift that was never
        // opened is due.
        GameFixture g(c.clock);
        g.write_save("[player]\nfirst=0\nnext_date=" + IniFile::format(c.stored_next) + "\n");
        EXPECT_EQ(g.start().state().first, c.expected_first) << c.when;
    }
}

// next_date is tomorrow here, which alone would give 0, so the missing key has to win over the
// date rule. Reading 40 coins shows that the file was really loaded and first is not 1 merely
// because everything fell back to defaults.
TEST(SaveFile, ADeletedFirstKeyReadsAsDueWhateverNextDateHolds) {
    GameFixture g(make_local(2026, 3, 10, 12, 0, 0));
    g.write_save("[player]\nnext_date=" + IniFile::format(make_local(2026, 3, 11, 10, 0, 0)) + "\ncoins=40\n");
    EXPECT_EQ(g.start().state().first, 1);
    EXPECT_EQ(g.session->state().coin, 40);
}

TEST(SaveFile, TheOutfitRoundTripsExactlyIncludingFractions) {
    GameFixture g;
    Session& s = g.start();
    // This is a reference into the live state. Clearing it further down wipes the session's own
    // outfit, so the values checked after reinitialize can only have come from the file.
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
    // saved() answers -12345 for a key that is not there, so this equality means coins is absent
    // from the file.
    EXPECT_EQ(g.saved("player", "coins"), -12345) << "only the outfit keys are written";
}

// The file holds values that differ from the defaults, and they are seen in memory first. Only
// then can the reset be told apart from a load that failed.
TEST(SaveFile, ResetPutsTheDefaultsInMemoryOnly) {
    GameFixture g;
    g.write_save("[player]\nhijabA=3\nhijabB=18\nbackdrop=5\n");
    Session& s = g.start();
    EXPECT_EQ(s.state().outfit.backdrop, 5);
    reset_dressup(s.game());
    EXPECT_EQ(s.state().outfit[Category::Hijab].a, 0);
    EXPECT_EQ(s.state().outfit.backdrop, 1);
    // The reset also has to change the picture the engine is showing. Outfit values alone would
    // leave the old backdrop on screen until something else set it.
    EXPECT_EQ(s.engine().background(), s.engine().sprite("bg_backdrop_1"));
    EXPECT_EQ(g.saved("player", "backdrop"), 5) << "nothing is written";
}

// Sections with several styles use keys of the form A3B5, style then variant. One-row sections
// drop the style, so row 1, column 4 of the backdrops is plain A4. Both numbers in a key count
// from 1.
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
    // The outfit counts style and variant from 0 and the keys count from 1, hence the two
    // additions: 2 and 4 become A3B5.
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
    // The PNG header is built with an explicit length of 11, because a plain literal would end at
    // its first zero byte and the three at the end would be lost.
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
        // NaN equals neither 1 nor 0, so this also catches a first value that was taken over as
        // NaN or infinity.
        EXPECT_TRUE(s.state().first == 1 || s.state().first == 0);
        EXPECT_FALSE(std::isnan(s.state().coin));
    }
    // The last line of the cut-off file has no line end, yet its value counts: skin=4 is read as
    // 4, and the coins before it are kept too.
    GameFixture g;
    g.write_save("[player]\ncoins=1200\nskin=4");
    EXPECT_EQ(g.start().state().coin, 1200);
    EXPECT_EQ(g.session->state().outfit.chr_skin, 4);
}

// The numbers cover the ways an index can go wrong: too high, negative, fractional, not a number,
// and too large for an int (100000000000 and 1e300). A conversion to int without a range check
// would be undefined for the last two.
TEST(SaveFile, OutOfRangeImageNumbersDrawNothingAndNeverCrash) {
    GameFixture g;
    g.write_save(
        "[player]\nhijabA=99\nhijabB=-5\nhijabC=2.5\nabayaB=1e300\nabayaC=-1\nbagA=7\nbagB=nan\nglassA=3\n"
        "shoesA=100000000000\nbackdrop=0\nskin=-50\n");
    Session& s = g.start();
    s.step(2);
    // The three draw functions are called directly, so each runs on the bad numbers whatever the
    // current room would draw. There is nothing to compare; returning from them is the result.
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
    // The list is built from the game's own tables where it can be: Outfit::each names the outfit
    // keys and ownership_key spells the purchases. The five other player keys and the table sizes
    // are written out here and must follow the game when it gains a key, or the tests built on
    // this list will miss it.
    std::vector<std::pair<std::string, std::string>> keys;
    for (const char* k : {"first", "next_date", "coins", "game_record1", "game_record2"}) keys.emplace_back("player", k);
    Outfit().each([&](const std::string& k, double&) { keys.emplace_back("player", k); });
    // Adds one key for each row and column of a section. The section must be one that categories()
    // holds, as the result of the search is dereferenced without a check.
    auto table = [&](const char* section, int rows, int cols) {
        const CategoryRow& owner =
            *std::find_if(categories().begin(), categories().end(), [&](const CategoryRow& c) { return c.section == std::string(section); });
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= cols; ++c) keys.emplace_back(section, owner.ownership_key(r, c));
    };
    // Six styles of five variants give 30 keys, A1B1 to A6B5. Together the six tables add 84.
    table("hijab", 6, 5);
    table("abaya", 3, 9);
    table("background", 1, 8);
    table("bag", 1, 5);
    table("glass", 1, 5);
    table("shoes", 1, 9);
    return keys;
}

// A header is written only when the section changes, so this relies on every_key() listing each
// section's keys in one run. With "nan" the text begins [player], first=nan, next_date=nan.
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
    // The 60000 lines come to about 758 KB. The coins line is added after them, so reading 5000
    // shows that the reader got through to the end.
    std::string many = "[player]\n";
    for (int i = 0; i < 60000; ++i) many += "k" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    struct Case {
        const char* name;
        std::string text;
        double coins;       // as the game reads it
        bool walk = false;  // also play through the menu, the hub and an item room on it
        std::string read = "";  // what the game reads of a file too large to be a save ("" = all of it)
    };
    const Case cases[] = {
        {"byte-order mark", "\xEF\xBB\xBF[player]\ncoins=5000\nhijabA=2\n", 5000},
        {"CR line ends", "[player]\r\ncoins=5000\r\nhijabA=2\r\n", 5000},
        {"NUL bytes", std::string("[player]\ncoins=5000\n\0\0\0garbage\nhij\0abA=3\nhijabA=2\n", 48), 5000},
        {"a 10 MB line", "[player]\ncoins=5000\nhijabA=2\nnote=" + std::string(10 << 20, 'x') + "\nfirst=0\n", 5000,
         false, "[player]\ncoins=5000\nhijabA=2\n"},
        {"a key twice", "[player]\ncoins=1\ncoins=5000\n", 5000},
        {"a section twice", "[player]\ncoins=1\n[hijab]\nA1B3=1\n[player]\ncoins=5000\n", 5000},
        {"keys before any section", "coins=1\n[player]\ncoins=5000\n", 5000},
        {"60k keys, under the size limit", many + "coins=5000\n", 5000},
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
        // In the walk cases each outfit number and purchase flag has an extreme value, so the
        // menu, the hub and the item room must all cope with them, and the drawing functions too.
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
            // The expected style is worked out from the text of the case: 2 where the file has a
            // hijabA=2 line, otherwise the default 0.
            EXPECT_EQ(s.state().outfit[Category::Hijab].a, c.text.find("hijabA=2") != std::string::npos ? 2 : 0);
        }
        // A reminder arrives: the game deletes "first", which writes the file anew.
        s.scripted()->notify({{"type", "local"}, {"status", "1"}, {"data", "daily_reward"}});
        s.step(2);
        // Here before is what the reader makes of the original text, and after is what the game
        // has since put on disk. For the file with the 10 MB line, before is loaded from the
        // shorter text, since the note and the first=0 behind it are not expected to be read.
        IniFile before, after;
        before.load(c.read.empty() ? c.text : c.read);
        after.open(g.data() + "/gamedata.ini");
        // The default of -7 stands for a missing key; getting it back means first was deleted
        // rather than set to 0.
        EXPECT_EQ(after.read("player", "first", -7), -7);
        for (const auto& [section, key] : every_key()) {
            if (key == "first") continue;
            // Sharing the default -7 makes a lost key show up as a difference, unless it was
            // missing from the start.
            ASSERT_EQ(after.read(section, key, -7), before.read(section, key, -7)) << section << " " << key;
        }
        // Taking first out of the original as well leaves two texts that must match in full. This
        // also covers keys the loop above doesn't know, such as k0 to k59999. Both sides are
        // written out by IniFile, so line ends and byte-order marks play no part.
        before.remove("player", "first");
        EXPECT_EQ(after.text(), before.text()) << "every other key is kept as it was";
    }
}

// Works for ASCII only, where the second byte of each UTF-16 unit is zero. After the byte-order
// mark, '[' becomes 5B 00 with the little end first and 00 5B with the big end first.
std::string utf16(const std::string& ascii, bool little) {
    std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
    for (char c : ascii) {
        out += little ? c : '\0';
        out += little ? '\0' : c;
    }
    return out;
}

// Takes the daily gift on the main menu: the reward is written. The prize, or 0.
double take_gift(Session& s) {
    EXPECT_TRUE(tap_on(s, "obj_open_gift"));
    s.step(2);
    auto* dialog = static_cast<obj_get_reward*>(find(s, "obj_get_reward"));
    // A missing dialog gives 0, which callers that need a prize turn into a failure with
    // ASSERT_GT.
    if (!dialog) return 0;
    // The prize is copied before the OK tap, as the dialog need not outlive it.
    const double prize = dialog->prize;
    EXPECT_TRUE(tap_on(s, "obj_gift_ok"));
    s.step(2);
    return prize;
}

// Save files as editors, disks and accidents leave them. What can be read is read; a
// file that cannot be read whole is kept aside as it was, the player is told once,
// and nothing the game writes afterwards lands on it.
TEST(SaveFile, ASaveThatCannotBeReadWholeIsKeptToldAndNeverWrittenOver) {
    // What must have become of the original. No: nothing is set aside. Copy: a regular file is
    // found under a new name beginning with gamedata.ini. and is still the same inode. Moved: the
    // same for something that is not a regular file. Untouched: the data folder itself is a file
    // and stays as it is.
    enum class Kept { No, Copy, Moved, Untouched };
    struct Case {
        const char* name;
        std::function<void(GameFixture&)> make;
        double coins;  // as the game reads them
        Kept kept;
        int failing_reads = 0;  // reads of the save that fail with EIO at the start (1000: all of them)
    };
    const std::string save = "[player]\ncoins=5000\nhijabA=2\n";
    // The text is captured by value, so each case owns its contents and can write them long after
    // this line.
    auto text = [](std::string t) { return [t](GameFixture& g) { g.write_save(t); }; };
    const Case cases[] = {
        {"CR-only line ends", text("[player]\rcoins=5000\rhijabA=2\r"), 5000, Kept::No},
        {"CRLF and a byte-order mark", text("\xEF\xBB\xBF[player]\r\ncoins=5000\r\n"), 5000, Kept::No},
        {"UTF-16, little end first", text(utf16(save, true)), 5000, Kept::No},
        {"UTF-16, big end first", text(utf16(save, false)), 5000, Kept::No},
        {"a ; comment after a value", text("[player]\ncoins=5000 ; saved up\n"), 5000, Kept::No},
        {"a # comment after a value", text("[player]\ncoins=5000# saved up\n"), 5000, Kept::No},
        {"a NUL byte after a value", text(std::string("[player]\ncoins=5000\0\n", 21)), 5000, Kept::No},
        {"a read that fails once", text(save), 5000, Kept::No, 1},
        {"a line that is no key", text("[player]\ncoins=5000\nthe cat walked here\n"), 5000, Kept::Copy},
        {"binary junk after the keys", text(save + "\x01\x9c\x7f[\xff\n"), 5000, Kept::Copy},
        {"two gigabytes", [&](GameFixture& g) {
             g.write_save(save);
             // Growing the file with truncate adds zero bytes without writing them. The cast
             // matters: 2 << 30 is 2147483648, one more than a 32-bit int can hold.
             ASSERT_EQ(truncate((g.data() + "/gamedata.ini").c_str(), off_t(2) << 30), 0);
         }, 5000, Kept::Copy},
        {"a read that fails every time", text(save), 0, Kept::Copy, 1000},
        {"a folder named gamedata.ini", [](GameFixture& g) { g.dir.write("data/gamedata.ini/x", "mine"); }, 0,
         Kept::Moved},
        {"a FIFO named gamedata.ini", [](GameFixture& g) {
             std::filesystem::create_directories(g.data());
             ASSERT_EQ(mkfifo((g.data() + "/gamedata.ini").c_str(), 0600), 0);
         }, 0, Kept::Moved},
        {"a link to a device", [](GameFixture& g) {
             std::filesystem::create_directories(g.data());
             // Reading /dev/zero has no end, so the game must notice that this is not a regular
             // file instead of reading until it stops.
             std::filesystem::create_symlink("/dev/zero", g.data() + "/gamedata.ini");
         }, 0, Kept::Moved},
        {"a file as the data folder", [](GameFixture& g) { replace_folder_with_file(g.data()); }, 0, Kept::Untouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameFixture g;
        c.make(g);
        const std::string save_path = g.data() + "/gamedata.ini";
        struct stat before{};
        // lstat describes a link itself rather than the device behind it. With a file in place of
        // the data folder the call fails, and before keeps its zero mode, which is no regular
        // file.
        lstat(save_path.c_str(), &before);
        const std::string before_text =
            S_ISREG(before.st_mode) && before.st_size < 4096 ? g.dir.read("data/gamedata.ini") : "";
        Session* s = nullptr;
        {
            // The fault lasts only as long as this block, that is, while the session starts and
            // loads the save. The reward written later meets a working disk.
            std::unique_ptr<FailingCall> failing;
            // A count of 1 fails only the first read, which a second try gets past. A count of
            // 1000 sets the flag that makes every read from the first one on fail.
            if (c.failing_reads)
                failing =
                    std::make_unique<FailingCall>(FailingCall::Op::Read, 1, EIO, c.failing_reads > 1, "gamedata.ini");
            s = &g.start();
        }
        EXPECT_EQ(s->state().coin, c.coins);
        reach_main_menu(*s);
        const double prize = take_gift(*s);
        ASSERT_GT(prize, 0);
        // Where a file stands in place of the data folder nothing can be stored, so the
        // gift is told as unsaved and not credited; everywhere else it is stored.
        const bool storable = c.kept != Kept::Untouched;
        EXPECT_EQ(s->state().coin, c.coins + (storable ? prize : 0));
        EXPECT_EQ(s->scripted()->calls().count("storage.told"), c.kept == Kept::No ? 0 : 1)
            << "told once, not at every write";

        // The dot at the end of the prefix leaves out gamedata.ini itself. A temporary file left
        // behind by a write would match as well, and would upset the counts below.
        std::vector<std::string> kept;
        if (c.kept != Kept::Untouched)
            for (const std::string& f : files_in(g.data()))
                if (f.rfind("gamedata.ini.", 0) == 0) kept.push_back(g.data() + "/" + f);
        switch (c.kept) {
            case Kept::No:
                EXPECT_TRUE(kept.empty());
                break;
            case Kept::Copy: {
                ASSERT_EQ(kept.size(), 1u);
                struct stat k{};
                lstat(kept[0].c_str(), &k);
                // An equal inode means the original was renamed or linked to the new name, not
                // read and written again, which could lose the very bytes that could not be read.
                EXPECT_EQ(k.st_ino, before.st_ino) << "the very file is kept";
                EXPECT_EQ(k.st_size, before.st_size);
                // Only small files were read beforehand. The two-gigabyte one is compared by inode
                // and size alone.
                if (!before_text.empty()) {
                    EXPECT_EQ(g.dir.read("data/" + std::filesystem::path(kept[0]).filename().string()), before_text);
                }
                break;
            }
            case Kept::Moved: {
                ASSERT_EQ(kept.size(), 1u);
                struct stat k{};
                lstat(kept[0].c_str(), &k);
                EXPECT_EQ(k.st_ino, before.st_ino);
                // The type bits must match, so a FIFO is still a FIFO, a folder a folder and a
                // link a link after the move.
                EXPECT_EQ(k.st_mode & S_IFMT, before.st_mode & S_IFMT);
                break;
            }
            case Kept::Untouched:
                EXPECT_EQ(g.dir.read("data"), "not a folder");
                // This goes on to the next case, not just out of the switch, because no save can
                // exist below a file and the checks that follow would have nothing to read.
                continue;
        }
        // The reward is stored, with what could be read, in a file of its own.
        EXPECT_EQ(g.saved("player", "coins"), c.coins + prize);
        struct stat now{};
        ASSERT_EQ(lstat(save_path.c_str(), &now), 0);
        EXPECT_TRUE(S_ISREG(now.st_mode));
        // The new save holds only keys that were read. Carrying over the zeros of the two-gigabyte
        // file would break this limit.
        EXPECT_LT(now.st_size, 4096);
        EXPECT_EQ(now.st_mode & 0777, 0600u) << "the save is the player's alone";
    }
}

// Every file call the daily gift makes (open, read, write, fsync, rename of the save),
// failed in turn once with EIO, once with ENOSPC, and with EIO from then on: after a
// restart the save is always one the game wrote whole (the one before the gift, or
// one of its writes), never torn, never emptied, never fewer diamonds than before.
TEST(SaveFile, EachFileCallOfARewardCanFailAndTheRestartFindsAWholeSave) {
    // The layout has to be exactly what IniFile writes, since this text is compared with
    // after.text() when a fault leaves the old save in place.
    const std::string before = "[player]\ncoins=5000\nhijabA=2\n[hijab]\nA1B3=1\n";
    using Op = FailingCall::Op;
    struct Mode {
        const char* name;
        int error;
        bool from_then_on;
    };
    const Mode modes[] = {{"EIO once", EIO, false}, {"ENOSPC once", ENOSPC, false}, {"EIO from then on", EIO, true}};
    const std::pair<Op, const char*> ops[] = {
        {Op::Open, "open"}, {Op::Read, "read"}, {Op::Write, "write"}, {Op::Fsync, "fsync"}, {Op::Rename, "rename"}};

    // The gift once without faults: how many calls of each kind it makes, and every
    // save it writes.
    std::vector<std::string> wholes = {before};
    {
        GameFixture g;
        g.write_save(before);
        Session& s = g.start();
        reach_main_menu(s);
        const std::string save = g.data() + "/gamedata.ini";
        // Set only after the main menu is reached, so the list gains just the saves the gift
        // writes, each read back from disk once its file has been closed.
        s.scripted()->platform().storage->set_on_closed([&](const std::string&, bool) {
            std::string text;
            read_file(save, text);
            wholes.push_back(text);
        });
        ASSERT_GT(take_gift(s), 0);
    }
    // Indexed by the number of the operation, so Op must have exactly these five values, 0 to 4,
    // for the array to fit.
    int calls[5] = {};
    for (const auto& [op, name] : ops) {
        GameFixture g;
        g.write_save(before);
        Session& s = g.start();
        reach_main_menu(s);
        // Calls are numbered from 1, so number 0 makes none fail and the object only counts. The
        // folder given last limits the count to files of the save, and seen() is read while the
        // object is still alive.
        FailingCall counting(op, 0, EIO, false, g.data());
        ASSERT_GT(take_gift(s), 0);
        calls[int(op)] = FailingCall::seen();
    }
    // Without these two checks a gift that wrote nothing would leave the loops below almost
    // without work, and the test would pass having tried no fault that matters.
    ASSERT_GT(wholes.size(), 1u);
    ASSERT_GT(calls[int(Op::Rename)], 0);

    // Each call of each kind is failed in three ways, each in a new session: two renames, for
    // example, would give six runs.
    for (const auto& [op, op_name] : ops)
        for (int n = 1; n <= calls[int(op)]; ++n)
            for (const Mode& m : modes) {
                SCOPED_TRACE(std::string(op_name) + " call " + std::to_string(n) + ", " + m.name);
                // The fixture's default clock and seed are the same as in the run without faults,
                // so the saves written here can be matched with the ones collected there.
                GameFixture g;
                g.write_save(before);
                Session& s = g.start();
                reach_main_menu(s);
                {
                    // The fault ends with the block, before the session closes and the save is
                    // read back. The prize is ignored because some faults rightly leave the gift
                    // unsaved.
                    FailingCall failing(op, n, m.error, m.from_then_on, g.data());
                    take_gift(s);
                }
                EXPECT_GE(s.state().coin, 5000) << "what the player had is still theirs";
                // The session is destroyed before the file is looked at, so the check sees what a
                // restart would find, including anything written on closing.
                g.session.reset();
                IniFile after;
                ASSERT_TRUE(after.open(g.data() + "/gamedata.ini"));
                ASSERT_EQ(after.found(), IniFile::Found::Keys);
                // Matching a whole text is stricter than reading keys: a file cut off after the
                // coins line could still give a good number, but it is in no collected save.
                EXPECT_NE(std::find(wholes.begin(), wholes.end(), after.text()), wholes.end()) << after.text();
                EXPECT_GE(after.read("player", "coins", 0), 5000);
                EXPECT_EQ(after.read("hijab", "A1B3", 0), 1) << "a purchase made before is never lost";
                Session& again = g.start();
                // The restarted game must show the amount on disk, whether that is the old 5000 or
                // the sum with the prize.
                EXPECT_EQ(again.state().coin, after.read("player", "coins", 0));
            }
}

// What a crash left half written, in the data folder and among the designs, is
// cleared when the game starts; a temporary file younger than a minute may be a
// write in progress and stays, and so does everything that is not one.
TEST(SaveFile, TemporaryFilesOlderThanAMinuteAreClearedAtStart) {
    GameFixture g;
    const std::string designs = "pictures/tallowfynch/SilkwardStudio/";
    // The names to clear end in .tmp-, a process number, a dash and six characters. One carries
    // this process's own number, so a matching number must not protect an old file; another is a
    // temporary file of a temporary file.
    const std::vector<std::string> old = {"data/gamedata.ini.tmp-" + std::to_string(getpid()) + "-Ab12Cd",
                                          designs + "Design2026611000.png.tmp-999999-xYz123",
                                          designs + "Design2026611000.png.tmp-1-AAAAAA.tmp-1-BBBBBB"};
    // The first name has the right form but is new. notes.tmp-x has no process number, and toolong
    // has seven characters instead of six.
    const std::vector<std::string> stay = {"data/gamedata.ini.tmp-1-fresh1", "data/gamedata.ini", "data/notes.tmp-x",
                                           designs + "Design2026611000.png", designs + "old.tmp-1-toolong"};
    for (const auto& f : old) g.dir.write(f, "half");
    for (const auto& f : stay) g.dir.write(f, "[player]\ncoins=3\n");
    const auto two_minutes_ago = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(2);
    for (const auto& f : old) std::filesystem::last_write_time(g.dir.file(f), two_minutes_ago);
    // The two misfit names, entries 2 and 4, are made old as well, so that only their form can
    // save them. Entry 0 keeps its new time, so that only its age can. The indexes depend on the
    // order of the list above.
    std::filesystem::last_write_time(g.dir.file(stay[2]), two_minutes_ago);
    std::filesystem::last_write_time(g.dir.file(stay[4]), two_minutes_ago);
    g.start();
    for (const auto& f : old) EXPECT_FALSE(std::filesystem::exists(g.dir.file(f))) << f;
    for (const auto& f : stay) EXPECT_TRUE(std::filesystem::exists(g.dir.file(f))) << f;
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
    // A 0 is stored for first, so a result of 1 can only come from the date rule. For scale, 1e13
    // seconds is more than 300,000 years ahead, and -1 is one second before 1970 began.
    const double today = make_local(2026, 6, 1, 10, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next_date);
        GameFixture g(today);
        g.write_save("[player]\nfirst=0\nnext_date=" + IniFile::format(c.next_date) + "\n");
        EXPECT_EQ(g.start().state().first, c.first);
        // Checks the comparison behind the result: the gift waits while next_date falls on a later
        // day than today and is due once it falls on an earlier one.
        if (c.first == 0) EXPECT_GT(calendar_day(c.next_date), calendar_day(today));
        else EXPECT_LT(calendar_day(c.next_date), calendar_day(today));
    }
    // Every comparison with NaN is false, so without a fixed answer the outcome would hang on how
    // the rule is worded. It is placed before today.
    EXPECT_LT(calendar_day(std::nan("")), calendar_day(today));
    // One day is 86400 seconds, far below the gap between neighbouring doubles at this size, so
    // the sum rounds back to 1e308.
    EXPECT_EQ(add_day(1e308), 1e308) << "a day beyond the calendar is a day of seconds, not a crash";
    const LocalTime far = local_time(1e308);
    EXPECT_EQ(far.year, 1970);
}

}  // namespace
}  // namespace sw::test
