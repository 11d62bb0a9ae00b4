// A restless player: thousands of frames of random taps, drags and back presses all
// over the game. Whatever happens, the game keeps running, never spends diamonds it
// does not have, and its save file stays readable.
#include <cmath>
#include <cstdlib>
#include <set>

#include "platform/ini.h"
#include "support/harness.h"

namespace sw::test {
namespace {

TEST(RestlessPlayer, RandomInputNeverBreaksTheGameOrItsSave) {
    // SILKWARD_MONKEY_FRAMES plays longer (frames per seed) for a run outside the suite.
    const char* more = std::getenv("SILKWARD_MONKEY_FRAMES");
    const int frames = more ? std::max(1, std::atoi(more)) : 6000;
    for (std::uint64_t seed : {3u, 11u}) {
        GameFixture g(make_local(2026, 5, 2, 9, 0, 0), seed);
        g.write_save("[player]\ncoins=9000\n");
        Session& s = g.start();
        Random r(seed * 7919);
        std::set<std::string> rooms;
        for (int frame = 0; frame < frames; ++frame) {
            const int what = r.range(0, 99);
            if (what < 8) {
                s.tap(r.range(0, 479), r.range(0, 799));
            } else if (what < 10) {
                s.press(r.range(0, 479), r.range(0, 799));
            } else if (what < 14) {
                s.move(r.range(0, 479), r.range(0, 799));
            } else if (what < 16) {
                s.release();
            } else if (what == 16 && s.engine().room_name() != "room_start") {
                s.back();  // in the first room the back key only asks to quit, which stays unanswered
            }
            if (what == 17 && s.scripted()->open_questions().size() > 0 && s.engine().room_name() != "room_start")
                s.scripted()->answer(r.range(0, 1) == 1);
            s.step();
            rooms.insert(s.engine().room_name());
            ASSERT_GE(s.state().coin, 0) << "frame " << frame;
            ASSERT_FALSE(s.engine().ended());
        }
        EXPECT_GE(rooms.size(), 4u) << "the player got around";
        IniFile f;
        f.open(g.data() + "/gamedata.ini");
        EXPECT_TRUE(std::isfinite(f.read("player", "coins", 0)));
        EXPECT_EQ(f.read("player", "coins", 9000), s.state().coin)
            << "the stored balance is the balance";
    }
}

}  // namespace
}  // namespace sw::test
