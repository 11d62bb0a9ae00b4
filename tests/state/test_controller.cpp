// The global controller's diamond counter and notifications, and the quit question.
#include "game/state/control.h"
#include "platform/ini.h"
#include "support/harness.h"

namespace sw::test {
namespace {

// The displayed count on each of the next `n` frames.
std::vector<double> shown(Session& s, int n) {
    std::vector<double> out;
    // Each value is read after its step, so the first entry is the count one frame after the
    // caller's change, not the count before it.
    for (int i = 0; i < n; ++i) {
        s.step();
        out.push_back(s.state().coin_display);
    }
    return out;
}

// The count is checked both before and after the first step, so a counter that starts at 0 and
// climbs to the stored 1000 would fail here, as would one that plays the coin sound on loading.
TEST(DiamondCounter, StartsAtTheLoadedBalance) {
    GameFixture g;
    g.write_save("[player]\ncoins=1000\n");
    Session& s = g.start();
    EXPECT_EQ(s.state().coin_display, 1000);
    s.step();
    EXPECT_EQ(s.state().coin_display, 1000);
    EXPECT_EQ(s.engine().audio().plays("snd_coin"), 0);
}

TEST(DiamondCounter, RisesByTenWithACoinSoundEveryThirdFrameAndFallsByFiftySilently) {
    GameFixture g;
    g.write_save("[player]\ncoins=100\n");
    Session& s = g.start();
    s.step(4);
    s.state().coin += 25;
    // The last step is cut short at the balance: from 120 a full ten would give 130, past 125.
    // Falling works the same way below, where 25 less fifty would pass 5.
    EXPECT_EQ(shown(s, 4), (std::vector<double>{110, 120, 125, 125}));
    s.state().coin -= 120;
    const int coins_before = s.engine().audio().plays("snd_coin");
    EXPECT_EQ(shown(s, 4), (std::vector<double>{75, 25, 5, 5}));
    EXPECT_EQ(s.engine().audio().plays("snd_coin"), coins_before);
    s.state().coin += 500;
    // The climb from 5 to 505 takes 50 frames, so index 48 holds 5 + 49 * 10 = 495, index 49
    // reaches the balance and index 50 shows that it stays there.
    const auto rise = shown(s, 51);
    EXPECT_EQ(rise[48], 495);
    EXPECT_EQ(rise[49], 505);
    EXPECT_EQ(rise[50], 505);
    const int sounds = s.engine().audio().plays("snd_coin") - coins_before;
    // Fifty rising frames with a sound on every third give 16 or 17, depending on where in the
    // cycle of three the rise begins. The count taken before the fall still serves as the base
    // because the fall added no sounds.
    EXPECT_TRUE(sounds == 16 || sounds == 17) << sounds;
}

TEST(Notifications, DailyRewardSetsTheFlagAndDeletesTheStoredKey) {
    GameFixture g(make_local(2026, 3, 10, 12, 0, 0));
    // The stored date is 22 hours after the fixture's clock, so the flag starts at 0 and its
    // change can be put down to the notification.
    g.write_save("[player]\nfirst=0\nnext_date=" + IniFile::format(make_local(2026, 3, 11, 10, 0, 0)) + "\ncoins=7\n");
    Session& s = g.start();
    ASSERT_EQ(s.state().first, 0);
    s.scripted()->notify({{"type", "local"}, {"status", "1"}, {"data", "daily_reward"}});
    s.step();
    EXPECT_EQ(s.state().first, 1);
    // -12345 is what the lookup gives for an absent key, which tells a deleted key from a stored 0
    // or 1. The coins check shows that the rest of the section survives.
    EXPECT_EQ(g.saved("player", "first"), -12345) << "the key is gone";
    EXPECT_EQ(g.saved("player", "coins"), 7);
}

TEST(Notifications, RegistrationsFailuresAndOtherPayloadsLeaveTheGiftAlone) {
    GameFixture g(make_local(2026, 3, 10, 12, 0, 0));
    g.write_save("[player]\nfirst=0\nnext_date=" + IniFile::format(make_local(2026, 3, 11, 10, 0, 0)) + "\n");
    Session& s = g.start();
    // The first three each miss the reward case in one respect: the type, the status or the data.
    // The fourth has neither status nor data. All are queued before a single step.
    s.scripted()->notify({{"type", "register"}, {"status", "1"}, {"reg_id", "abc123"}, {"data", "daily_reward"}});
    s.scripted()->notify({{"type", "local"}, {"status", "0"}, {"error", "no service"}, {"data", "daily_reward"}});
    s.scripted()->notify({{"type", "local"}, {"status", "1"}, {"data", "something_else"}});
    s.scripted()->notify({{"type", "local"}});
    s.step();
    EXPECT_EQ(s.state().first, 0);
    EXPECT_EQ(s.state().reg_id, "abc123");
    const auto lines = s.scripted()->debug_lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "error=no service"), lines.end());
    EXPECT_EQ(g.saved("player", "first"), 0);
}

TEST(QuitQuestion, AsksOnTheBackKeyAndOnlyTheNewestAnswerCounts) {
    GameFixture g;
    Session& s = g.start();
    s.step(3);
    s.back();
    s.step();
    // This has to stop the test on failure, since the next lines index the first question.
    ASSERT_EQ(s.scripted()->open_questions().size(), 1u);
    EXPECT_EQ(s.scripted()->open_questions()[0].second, "Do you really want to quit?");
    const int older = s.scripted()->open_questions()[0].first;
    s.back();
    s.step();
    ASSERT_EQ(s.scripted()->open_questions().size(), 2u);
    s.scripted()->answer(older, true);
    s.step(2);
    EXPECT_FALSE(s.engine().ended()) << "an older question's answer does not count";
    s.scripted()->answer(false);
    s.step(2);
    EXPECT_FALSE(s.engine().ended());
    EXPECT_EQ(s.state().quit, -2);
    // The network goes off before the last question is asked, so the yes that ends the game is
    // given offline.
    s.scripted()->set_network(false);
    s.back();
    s.step();
    s.scripted()->answer(true);
    s.step();
    EXPECT_TRUE(s.engine().ended()) << "yes ends the game, online or not";
}

}  // namespace
}  // namespace sw::test
