// Every player action that changes the save file, with each of its writes failing
// in turn: the action stores all of its keys in one write, a failed write leaves the
// file as it was before the action (the next start finds the old state whole), the
// player is told, and nothing is credited or shown as owned that is not stored.
#include <filesystem>
#include <functional>
#include <string>

#include "dressup/item_room_support.h"
#include "game/dressup/finish.h"
#include "game/dressup/item_room.h"
#include "game/dressup/purchase.h"
#include "game/minigames/room_game.h"
#include "game/rewards/gift.h"
#include "minigames/minigame_support.h"
#include "platform/ini.h"
#include "support/harness.h"

namespace sw::test {
namespace {

// Counts the writes of gamedata.ini from the moment it is installed and fails the
// chosen one, and with `and_after` every later one too (a disk that stays broken).
// popup.ini and every other file are written as usual.
struct FailingWrites {
    int writes = 0;
    int fail_at = 0;  // 0: none fails
    bool and_after = false;

    void install(Session& s) {
        s.game().platform().storage->set_writer([this](const std::string& path, const std::string& data, std::string* error) {
            if (path.size() >= 12 && path.compare(path.size() - 12, 12, "gamedata.ini") == 0) {
                ++writes;
                if (fail_at > 0 && (writes == fail_at || (and_after && writes > fail_at))) {
                    *error = "an input/output error";
                    return false;
                }
            }
            return replace_file(path, data, error);
        });
    }
};

struct Action {
    const char* name;
    const char* save;
    std::function<void(Session&)> reach;  // up to the moment before the action
    std::function<void(Session&)> act;    // the action, up to what it shows the player
    std::function<bool(Session&)> told;   // the player is told that it could not be stored
    std::function<void(Session&)> close;  // the player goes on past what was shown
    std::function<bool(Session&)> credited;
};

void to_hub(Session& s) {
    reach_main_menu(s);
    ASSERT_TRUE(tap_on(s, "obj_big_button_dressup"));
    ASSERT_TRUE(s.run_until_room("room_dressup_main"));
    s.step(12);
}

const Action kActions[] = {
    {"a gift", "[player]\ncoins=40\n", [](Session& s) { reach_main_menu(s); },
     [](Session& s) {
         ASSERT_TRUE(tap_on(s, "obj_open_gift"));
         s.step(2);
     },
     [](Session& s) {
         auto* d = static_cast<obj_get_reward*>(find(s, "obj_get_reward"));
         return d && d->unsaved;
     },
     [](Session& s) {
         ASSERT_TRUE(tap_on(s, "obj_gift_ok"));
         s.step(30);
     },
     [](Session& s) { return s.state().coin != 40 || s.state().first != 1 || s.state().next_date != 0; }},
    {"a purchase", "[player]\ncoins=5000\n",
     [](Session& s) {
         to_hub(s);
         ASSERT_TRUE(tap_on(s, "obj_mbtn_hijab"));
         ASSERT_TRUE(s.run_until_room("room_dressup_hijab", 40));
         s.step(32);
         ASSERT_TRUE(tap_on(s, "obj_btn_hijabA1B3"));
         s.step(2);
         ASSERT_NE(find(s, "obj_buy"), nullptr);
     },
     [](Session& s) {
         ASSERT_TRUE(tap_on(s, "obj_buy_yes"));
         s.step(2);
     },
     [](Session& s) { return find(s, "obj_buy_unsaved") != nullptr; },
     [](Session& s) {
         if (find(s, "obj_buy_ok")) {
             ASSERT_TRUE(tap_on(s, "obj_buy_ok"));
         }
         s.step(40);
     },
     [](Session& s) {
         auto* item = static_cast<par_item_buttons*>(find(s, "obj_btn_hijabA1B3"));
         return s.state().coin != 5000 || (item && item->price == 0);
     }},
    {"a mini-game's payout and record", "[player]\ncoins=25\ngame_record1=100\n",
     [](Session& s) {
         ASSERT_TRUE(play_from_the_menu(s, "obj_game_button_letter_match", "room_game_letter_match"));
         s.step(kBannerFrames + 10);
     },
     [](Session& s) {
         par_room_game* c = controller(s);
         c->time = 20;
         c->tries = 13;
         s.engine().create(finish_game_type(kLetterMatch), 0, 0);
         s.step(200);
     },
     [](Session& s) { return finish_overlay(s) && !finish_overlay(s)->paid; },
     [](Session& s) {
         ASSERT_TRUE(run_until_exists(s, "obj_gamefinish_ok", 600));
         s.step();
         ASSERT_TRUE(tap_on(s, "obj_gamefinish_ok"));
         ASSERT_TRUE(s.run_until_room("room_game_menu", 5));
     },
     [](Session& s) { return s.state().coin != 25 || s.state().game_record1 != 100; }},
    {"a confirmed design", "[player]\ncoins=10\nhijabA=1\nhijabB=16\n",
     [](Session& s) {
         to_hub(s);
         s.state().outfit.chr_skin = 40;  // as the skin room leaves it
         ASSERT_TRUE(tap_on(s, "obj_mbtn_confirm"));
         ASSERT_TRUE(s.run_until_room("room_finish", 30));
         s.step(22);
     },
     [](Session& s) {
         ASSERT_TRUE(tap_on(s, "obj_confirm_finish"));
         for (int i = 0; i < 60 && s.engine().room_name() == "room_finish" && !find(s, "obj_pause_design_unsaved"); ++i)
             s.step();
     },
     [](Session& s) { return find(s, "obj_pause_design_unsaved") != nullptr; },
     [](Session& s) {
         if (find(s, "obj_pause_design_unsaved")) {
             ASSERT_TRUE(tap_on(s, "obj_pause_design_unsaved_ok"));
         }
         ASSERT_TRUE(s.run_until_room("room_menu", 5));
     },
     nullptr},
};

TEST(SaveActions, EachActionIsOneWriteAndAFailedOneLeavesTheFileAsItWas) {
    for (const Action& a : kActions) {
        SCOPED_TRACE(a.name);
        // The action as it goes with a working disk: what it writes, and how often.
        std::string before, after;
        int writes = 0;
        {
            GameFixture g;
            g.write_save(a.save);
            Session& s = g.start();
            a.reach(s);
            if (::testing::Test::HasFatalFailure()) return;
            before = g.dir.read("data/gamedata.ini");
            FailingWrites disk;
            disk.install(s);
            a.act(s);
            EXPECT_FALSE(a.told(s));
            a.close(s);
            writes = disk.writes;
            after = g.dir.read("data/gamedata.ini");
            const double balance = s.state().coin;
            EXPECT_EQ(g.start().state().coin, balance) << "the next start finds what the player was shown";
        }
        EXPECT_EQ(writes, 1) << "one write for the whole action";
        EXPECT_NE(after, before);

        for (int k = 1; k <= writes; ++k)
            for (bool and_after : {false, true}) {
                SCOPED_TRACE("write " + std::to_string(k) + (and_after ? " and every later one" : "") + " fails");
                GameFixture g;
                g.write_save(a.save);
                Session& s = g.start();
                a.reach(s);
                if (::testing::Test::HasFatalFailure()) return;
                FailingWrites disk{0, k, and_after};
                disk.install(s);
                a.act(s);
                EXPECT_TRUE(a.told(s)) << "the player hears that it was not stored";
                a.close(s);
                if (a.credited) {
                    EXPECT_FALSE(a.credited(s)) << "nothing is credited that is not stored";
                }
                const std::string now = g.dir.read("data/gamedata.ini");
                EXPECT_TRUE(now == before || now == after) << now;
                EXPECT_EQ(now, before) << "the one write failed, so nothing of the action is stored";
                Session& again = g.start();
                if (a.credited) {
                    EXPECT_FALSE(a.credited(again)) << "nor found at the next start";
                }
            }
    }
}

// A room that cannot read which items are owned must not sell one again: it tells
// the player instead of offering the sale, and takes no diamonds.
TEST(SaveActions, AnUnreadableSaveSellsNothingPricedAndSaysSo) {
    GameFixture g;
    g.write_save("[player]\ncoins=5000\n[hijab]\nA1B3=1\n");
    Session& s = g.start();
    to_hub(s);
    // The file cannot be read from here on: a folder stands where it was.
    const std::string save = g.data() + "/gamedata.ini";
    const std::string kept = g.dir.read("data/gamedata.ini");
    std::filesystem::remove(save);
    std::filesystem::create_directory(save);
    ASSERT_TRUE(tap_on(s, "obj_mbtn_hijab"));
    ASSERT_TRUE(s.run_until_room("room_dressup_hijab", 40));
    s.step(32);
    ASSERT_TRUE(tap_on(s, "obj_btn_hijabA1B3"));
    s.step(2);
    EXPECT_EQ(find(s, "obj_buy"), nullptr) << "an item that may be owned is not offered for sale";
    auto* told = static_cast<obj_buy_unsaved*>(find(s, "obj_buy_unsaved"));
    ASSERT_NE(told, nullptr);
    EXPECT_STREQ(told->message, obj_buy_unsaved::kUnreadMessage);
    ASSERT_TRUE(tap_on(s, "obj_buy_ok"));
    s.step(2);
    EXPECT_EQ(s.state().coin, 5000);
    EXPECT_EQ(find(s, "obj_buy_unsaved"), nullptr);

    // Readable again: the room knows the item is owned and it is free to wear.
    std::filesystem::remove(save);
    g.dir.write("data/gamedata.ini", kept);
    s.back();
    ASSERT_TRUE(s.run_until_room("room_dressup_main", 40));
    s.step(30);
    ASSERT_TRUE(tap_on(s, "obj_mbtn_hijab"));
    ASSERT_TRUE(s.run_until_room("room_dressup_hijab", 40));
    s.step(32);
    EXPECT_EQ(static_cast<par_item_buttons*>(find(s, "obj_btn_hijabA1B3"))->price, 0);
}

}  // namespace
}  // namespace sw::test
