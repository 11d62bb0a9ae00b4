// Ad placement and analytics: the start-up calls, the banner's place in each room,
// the interstitial's cycle, and the event messages.
#include "game/ads/ads.h"
#include "support/harness.h"

namespace sw::test {
namespace {

TEST(Ads, StartUpAddsTheBannerAndRequestsTheFirstInterstitialOnTime) {
    GameFixture g;
    Session& s = g.start();
    CallLog& calls = s.scripted()->calls();
    EXPECT_TRUE(calls.contains("ads.init ca-app-pub-"));
    EXPECT_TRUE(calls.contains("analytics.init UA-00000000-1 0"));
    EXPECT_TRUE(calls.contains("analytics.screen_view GameStart"));
    EXPECT_EQ(s.state().bannerId, "ca-app-pub-0000000000000000/1111111111");
    // Steps are counted from the start: the banner is still missing after 99 and must be there
    // after the 100th. It sits against the right edge, so x is 1080 - 320 = 760.
    s.step(99);
    EXPECT_FALSE(calls.contains("ads.add_banner"));
    s.step(1);
    EXPECT_TRUE(calls.contains("ads.add_banner ca-app-pub-0000000000000000/1111111111 1"));
    EXPECT_TRUE(calls.contains("ads.move_banner 760,0")) << "1080 wide display, 320 wide banner";
    const auto logs = s.scripted()->debug_lines();
    EXPECT_NE(std::find(logs.begin(), logs.end(), "Moving banner: 760,0"), logs.end());
    // Brings the total to 119, so the request for the interstitial has to come on the 120th step
    // exactly.
    s.step(19);
    EXPECT_FALSE(calls.contains("ads.load_interstitial"));
    s.step(1);
    EXPECT_TRUE(calls.contains("ads.load_interstitial"));
}

// The ad service calls made so far, without the debug lines.
std::vector<std::string> ad_calls(Session& s) {
    // The recorded order is kept, so back() is the latest ad call. The result is a copy, and
    // callers ask again after each step.
    std::vector<std::string> out;
    for (const auto& l : s.scripted()->calls().lines())
        if (l.rfind("ads.", 0) == 0) out.push_back(l);
    return out;
}

TEST(Ads, TheBannerMovesPerRoomAndAnArmedInterstitialShowsOnce) {
    GameFixture g;
    Session& s = g.start();
    s.step(120 + 2000);  // loaded and armed
    CallLog& calls = s.scripted()->calls();
    s.engine().goto_room("room_game_menu");
    s.step();
    // Entering the menu places the banner first and then shows the interstitial, which is why the
    // move is second from last.
    auto ads = ad_calls(s);
    EXPECT_EQ(ads[ads.size() - 2], "ads.move_banner 760,0");
    EXPECT_EQ(ads.back(), "ads.show_interstitial");
    s.engine().goto_room("room_game_menu");
    s.step();
    EXPECT_EQ(calls.count("ads.show_interstitial"), 1) << "entering again at once shows nothing";
    s.engine().goto_room("room_dressup_main");
    s.step();
    // The banner's size negated, 320 wide and 50 high, puts it wholly beyond the top left corner.
    EXPECT_EQ(ad_calls(s).back(), "ads.move_banner -320,-50");
    // The size is compared because a repeated move to the same place would leave the last line
    // looking unchanged.
    const size_t n = ad_calls(s).size();
    s.engine().goto_room("room_dressup_hijab");
    s.step();
    EXPECT_EQ(ad_calls(s).size(), n) << "item rooms leave the banner alone";
    // Long enough for the next interstitial to be ready, so the total over the whole log goes from
    // 1 to 2.
    s.step(1500 + 2000);
    s.engine().goto_room("room_finish");
    s.step();
    EXPECT_EQ(calls.count("ads.show_interstitial"), 2);
    EXPECT_EQ(s.engine().count<obj_ads>(), 1);
}

TEST(Ads, OnWindowsNoAdCallIsMadeButTheStartIsStillReported) {
    GameFixture g;
    // The system has to be set before the start, since g.start() returns with the start-up calls
    // already made.
    g.before_start = [](Session& s) { s.scripted()->set_os(OsType::Windows); };
    Session& s = g.start();
    // Well past the 100 and 120 steps at which the banner and the interstitial would appear, so an
    // empty log is not just an early one.
    s.step(2200);
    s.engine().goto_room("room_game_menu");
    s.step();
    EXPECT_TRUE(ad_calls(s).empty());
    EXPECT_EQ(s.engine().count<obj_ads>(), 0);
    EXPECT_TRUE(s.scripted()->calls().contains("analytics.screen_view GameStart"));
}

TEST(Ads, OnlyOneControllerLivesThroughReturnsToTheFirstRoomAndLogsEveryAdEvent) {
    GameFixture g;
    Session& s = g.start();
    s.engine().goto_room("room_start");
    s.step(2);
    EXPECT_EQ(s.engine().count<obj_ads>(), 1);
    s.scripted()->ad_event({{"type", "banner_load"}, {"loaded", "true"}, {"width", "320"}, {"height", "50"}});
    s.scripted()->ad_event({{"type", "interstitial_load"}, {"loaded", "false"}});
    // Matches neither line looked for below, yet still counts as the third event in the log.
    s.scripted()->ad_event({{"type", "other"}});
    s.step();
    const auto logs = s.scripted()->debug_lines();
    for (const char* line : {"Banner loaded: size=320,50", "Interstitial failed to load!"})
        EXPECT_NE(std::find(logs.begin(), logs.end(), line), logs.end()) << line;
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "Social async event..."), 3);
}

}  // namespace
}  // namespace sw::test
