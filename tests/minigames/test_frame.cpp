// The frame both mini-games share: the music swap, the start banner, the time
// count and panel, the abort-game dialog, and the finish overlay's score, best
// score, reveal, payout and count-down.
#include "game/minigames/pause_game.h"
#include "game/minigames/start_game.h"
#include "game/state/control.h"
#include "minigames/minigame_support.h"

namespace sw::test {
namespace {

// One parameter row of the EachGame suite. The banner is looked up by its type name and the piece
// count is compared exactly, so a change in a room's make-up has to be carried over here.
struct GameCase {
    const char* room;
    const char* banner;
    int pieces;  // instances of par_game while the banner shows
};
// The sums come to 18 and 22. Both begin with the controller and the banner, one apiece; in letter
// match the remaining 16 are the cards. Once the banner has gone the tests expect one less.
const GameCase kGames[] = {
    {"room_game_letter_match", "obj_start_game_letter_match", 1 + 1 + 16},
    {"room_game_puzzle", "obj_start_game_puzzle", 1 + 1 + 12 + 8},
};

// Counts through the base type, so derived pieces are included, and so are deactivated ones,
// because all_instances goes on listing those while a dialog is open.
int pieces(Session& s) {
    int n = 0;
    for (Instance* i : s.engine().all_instances()) n += i->is<par_game>();
    return n;
}

// Detects white text without reading it: a pixel counts when all three channels exceed 235. The
// right and bottom edges are exclusive, so 0 to 480 covers columns 0 to 479. The rectangle must
// lie on the screen, as the pixel pointer is dereferenced directly.
int bright_pixels(Session& s, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Colour c = *s.renderer().screen_pixel(x, y);
            n += colour_red(c) > 235 && colour_green(c) > 235 && colour_blue(c) > 235;
        }
    return n;
}

// The plain sum of the three channels, not their average: a limit of 120 means about 40 per
// channel, and 200 about 67.
int brightness(Session& s, int x, int y) {
    const Colour c = *s.renderer().screen_pixel(x, y);
    return colour_red(c) + colour_green(c) + colour_blue(c);
}

// Follows the two tracks through entering, leaving and entering again. The log holds the target of
// a fade as soon as it starts, whereas gain() gives the level reached so far, so the order of
// events is checked from the log and the timing from gain(). Each mark is taken just before the
// action, which keeps earlier sounds out of the comparison.
TEST(MiniGameMusic, EachWayInAndOutFadesOverHalfASecondAndStartsTheNewTrackFromItsBeginning) {
    GameFixture g;
    Session& s = g.start();
    s.step();
    size_t mark = s.engine().audio().log().size();
    s.engine().goto_room("room_game_letter_match");
    s.step();
    EXPECT_EQ(sound_events(s, mark, "snd_music0"), (std::vector<std::string>{"gain 0"}));
    EXPECT_EQ(sound_events(s, mark, "snd_music1"), (std::vector<std::string>{"loop 1", "gain 0", "gain 1"}))
        << "not playing yet, so nothing to stop";
    // Fifteen of the thirty fade frames give 0.5. One frame more or less would shift a linear fade
    // by about 0.033, which is outside the 0.02 tolerance.
    s.step(15);
    EXPECT_NEAR(s.engine().audio().gain("snd_music1"), 0.5, 0.02) << "a quarter second in";
    s.step(15);
    EXPECT_NEAR(s.engine().audio().gain("snd_music0"), 0, 1e-9);
    EXPECT_NEAR(s.engine().audio().gain("snd_music1"), 1, 1e-9);
    EXPECT_TRUE(s.engine().audio().looping("snd_music0")) << "the menu music plays on, silent";

    // Out through the abort dialog's yes.
    s.back();
    s.step();
    Instance* yes = find(s, "obj_pause_game_yes");
    ASSERT_NE(yes, nullptr);
    mark = s.engine().audio().log().size();
    s.tap(yes->x, yes->y);
    s.step();
    // The menu track was still looping at gain 0, so it has to be stopped before it can start from
    // its beginning. On the first way in, the game track had no such stop.
    EXPECT_EQ(sound_events(s, mark, "snd_music0"), (std::vector<std::string>{"stop 0", "loop 0", "gain 0", "gain 1"}));
    EXPECT_EQ(sound_events(s, mark, "snd_music1"), (std::vector<std::string>{"gain 0"}));
    s.step(30);
    EXPECT_NEAR(s.engine().audio().gain("snd_music0"), 1, 1e-9);
    EXPECT_NEAR(s.engine().audio().gain("snd_music1"), 0, 1e-9);

    // In again: the game music still plays silently and starts over.
    mark = s.engine().audio().log().size();
    s.engine().goto_room("room_game_puzzle");
    s.step();
    EXPECT_EQ(sound_events(s, mark, "snd_music1"), (std::vector<std::string>{"stop 0", "loop 0", "gain 0", "gain 1"}));
}

class EachGame : public ::testing::TestWithParam<GameCase> {};
// Dropping the ten characters of "room_game_" leaves letter_match and puzzle as the test name
// suffixes.
INSTANTIATE_TEST_SUITE_P(MiniGames, EachGame, ::testing::ValuesIn(kGames),
                         [](const auto& info) { return std::string(info.param.room).substr(10); });

// Steps through the banner frame by frame, then measures the first clock periods from the moment
// it disappears. The frame numbers count from the return of enter_game, when the room has not yet
// run a frame.
TEST_P(EachGame, BannerShowsInstructionReadyAndGoThenPlayAndTheClockBegin) {
    GameFixture g;
    Session& s = enter_game(g, GetParam().room);
    auto* banner = static_cast<par_start_game*>(find(s, GetParam().banner));
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(pieces(s), GetParam().pieces);
    par_room_game* c = controller(s);
    std::vector<double> stages;
    std::vector<int> text;
    for (int f = 1; f <= kBannerFrames - 1; ++f) {
        s.step();
        stages.push_back(banner->stage);
        // Samples at frames 45, 135 and 225, the middle of each 90-frame stage, which gives the
        // three entries compared below.
        if (f % 90 == 45) text.push_back(bright_pixels(s, 0, 290, 480, 400));
        EXPECT_EQ(s.state().can_select, 0) << f;
    }
    // The vector starts at 0 and the frames at 1, so index 88 is frame 89, the last one of the
    // first stage.
    EXPECT_EQ(stages[88], 0);
    EXPECT_EQ(stages[89], 1) << "Ready? from frame 90";
    EXPECT_EQ(stages[179], 2) << "Go! from frame 180";
    ASSERT_EQ(text.size(), 3u);
    for (int t : text) EXPECT_GT(t, 60) << "white text on the band";
    EXPECT_GT(text[0], text[2]) << "the instruction is longer than Go!";
    EXPECT_LT(brightness(s, 20, 450), 120) << "the dark band";
    EXPECT_EQ(c->alarm[0], 0) << "no clock during the banner";

    s.step();  // frame 270: the band alone, and the banner goes
    EXPECT_EQ(find(s, GetParam().banner), nullptr);
    EXPECT_EQ(s.state().can_select, 1);
    EXPECT_EQ(c->alarm[0], 45);
    s.step();
    EXPECT_GT(brightness(s, 20, 450), 200) << "the band has gone";
    // With the single step above, this makes 44 of the 45 frames, so the clock must still read 0;
    // the next step completes the period.
    s.step(43);
    EXPECT_EQ(c->time, 0);
    s.step();
    EXPECT_EQ(c->time, 1) << "one period 45 frames after the banner";
    s.step(45);
    EXPECT_EQ(c->time, 2);
    EXPECT_EQ(pieces(s), GetParam().pieces - 1);
}

// The panel's level rises by a twentieth per frame, reaching 0.5 after ten frames and 1 after
// twenty. At 0.5 it covers the right half of the 480 pixel width, from about x 240, which is why x
// 300 is blue and x 100 is not yet.
TEST_P(EachGame, PanelSlidesInFromTheRightAndTheDiamondDisplayFadesOnlyInLetterMatch) {
    GameFixture g;
    g.write_save("[player]\ncoins=70\n");
    Session& s = enter_game(g, GetParam().room);
    const bool fades = std::string(GetParam().room) == "room_game_letter_match";
    s.step();
    // Taken on the very first frame, when a fading display is at its faintest; it is compared with
    // the same pixel twenty frames in.
    const int badge_early = brightness(s, 100, 30);
    s.step(9);
    EXPECT_NEAR(controller(s)->effect, 0.5, kEpsilon);
    EXPECT_TRUE(bluish(s, 300, 780));
    EXPECT_FALSE(bluish(s, 100, 780)) << "only half of it is in";
    s.step(10);
    EXPECT_EQ(controller(s)->effect, 1);
    EXPECT_TRUE(bluish(s, 100, 780));
    EXPECT_TRUE(bluish(s, 10, 640));
    EXPECT_GT(bright_pixels(s, 60, 660, 240, 720), 100) << "the time and tries labels and values";
    const int badge = brightness(s, 100, 30);
    if (fades) {
        EXPECT_GT(std::abs(badge - badge_early), 30) << "faint on the first frame";
    } else {
        EXPECT_EQ(badge, badge_early) << "full from the first frame";
    }
    s.step(40);
    EXPECT_EQ(controller(s)->effect, 1) << "it never falls";
}

TEST_P(EachGame, BackKeyDuringTheBannerFreezesEverythingAndNoPlaysOnWhereItStood) {
    GameFixture g;
    Session& s = enter_game(g, GetParam().room);
    s.step(100);
    auto* banner = static_cast<par_start_game*>(find(s, GetParam().banner));
    s.back();
    s.step();
    // Read after the step that opens the dialog, since the banner's timer still counts down in
    // that frame.
    const int banner_alarm = banner->alarm[0];
    auto* dialog = static_cast<obj_pause_game_exit*>(find(s, "obj_pause_game_exit"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(s.engine().audio().plays("snd_back"), 1);
    EXPECT_EQ(int(dialog->snapshot.size()), GetParam().pieces) << "every piece, the controller and banner included";
    for (Instance* i : s.engine().all_instances())
        if (i->is<par_game>()) {
            EXPECT_FALSE(i->active()) << i->name();
        }
    ASSERT_NE(find(s, "obj_pause_game_yes"), nullptr);
    Instance* no = find(s, "obj_pause_no");
    ASSERT_NE(no, nullptr);
    EXPECT_EQ(no->x, 360);
    EXPECT_EQ(find(s, "obj_pause_game_yes")->x, 120);
    EXPECT_GT(bright_pixels(s, 0, 250, 480, 320), 200) << "the question";

    // Longer than the whole 270-frame banner, so a banner that was not frozen would have run out
    // by now.
    s.step(300);
    EXPECT_EQ(banner->stage, 1);
    EXPECT_EQ(banner->alarm[0], banner_alarm);
    EXPECT_EQ(s.state().can_select, 0);

    const int confirms = s.engine().audio().plays("snd_confirm");
    s.tap(no->x, no->y);
    s.step();
    EXPECT_EQ(s.engine().count(par_pause::static_type()), 0);
    EXPECT_EQ(s.engine().audio().plays("snd_confirm"), confirms + 1);
    // Frame 101 lies between 90 and 179, hence the second stage.
    EXPECT_EQ(banner->stage, 1);
    // The banner ran 101 frames (its timer counts down before the back key is
    // seen); the other 169 follow the no.
    int frames = 0;
    // The limit of 400 ends the loop if the banner never goes, so that the test fails on the count
    // below instead of hanging.
    while (find(s, GetParam().banner) && frames < 400) {
        s.step();
        ++frames;
    }
    EXPECT_EQ(frames, kBannerFrames - 101);
    EXPECT_EQ(s.state().can_select, 1);
}

TEST(AbortDialog, OpenedEarlyShowsThePanelPartWayInWhichSlidesOnAfterwards) {
    GameFixture g;
    Session& s = enter_game(g, "room_game_puzzle");
    s.step(5);
    s.back();
    s.step();
    auto* dialog = static_cast<obj_pause_game_exit*>(find(s, "obj_pause_game_exit"));
    ASSERT_NE(dialog, nullptr);
    // Five frames at a twentieth each. The frame that opened the dialog adds nothing to the level
    // it shows.
    EXPECT_NEAR(dialog->effect, 0.25, kEpsilon);
    s.step(30);
    EXPECT_NEAR(dialog->effect, 0.25, kEpsilon) << "the level does not rise under the dialog";
    EXPECT_TRUE(bluish(s, 460, 790));
    EXPECT_FALSE(bluish(s, 200, 790));
    // The size of the whole log is compared, so a sound of any name on closing would fail the
    // test.
    const size_t sounds = s.engine().audio().log().size();
    s.back();
    s.step();
    EXPECT_EQ(find(s, "obj_pause_game_exit"), nullptr) << "the back key closes it";
    EXPECT_EQ(s.engine().audio().log().size(), sounds) << "silently";
    // The remaining 0.75 takes exactly fifteen frames at a twentieth each.
    s.step(15);
    EXPECT_EQ(controller(s)->effect, 1);
    EXPECT_TRUE(bluish(s, 200, 790));
}

TEST(AbortDialog, ShowsTheTimeAtItsOpeningAndTheClockStandsStillUntilItCloses) {
    GameFixture g;
    Session& s = enter_game(g, "room_game_letter_match");
    // The clock ticks 45 and 90 frames after the banner, so 100 frames give a time of 2 with the
    // third period under way.
    s.step(kBannerFrames + 100);
    par_room_game* c = controller(s);
    ASSERT_EQ(c->time, 2);
    s.back();
    s.step();
    // What is left of the running period once the dialog is open. The wait after closing is built
    // from it, and the closing frame itself does not count towards it.
    const int alarm = c->alarm[0];
    auto* dialog = static_cast<obj_pause_game_exit*>(find(s, "obj_pause_game_exit"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->time, 2);
    EXPECT_EQ(dialog->tries, 0);
    // More than four full periods, so a clock that kept running would show clearly.
    s.step(200);
    EXPECT_EQ(c->time, 2);
    EXPECT_EQ(c->alarm[0], alarm);
    EXPECT_EQ(dialog->time, 2);
    s.back();
    s.step();
    s.step(alarm - 1);
    EXPECT_EQ(c->time, 2);
    s.step();
    EXPECT_EQ(c->time, 3) << "the period goes on from where it stood";
}

TEST_P(EachGame, AbortYesLeavesForTheMenuWithoutScoringAndTheMenuMusicStartsOverOnce) {
    GameFixture g;
    g.write_save("[player]\ncoins=50\ngame_record1=120\ngame_record2=330\n");
    // The save's exact text, compared after leaving: an abort must not store a payout, a record or
    // anything else.
    const std::string before = g.dir.read("data/gamedata.ini");
    Session& s = enter_game(g, GetParam().room);
    s.step(kBannerFrames + 200);
    s.back();
    s.step();
    Instance* yes = find(s, "obj_pause_game_yes");
    ASSERT_NE(yes, nullptr);
    // The counts are taken with the dialog already open, so that what follows is due to the yes
    // alone. The tap is handled in the first step, and the room is checked after the second.
    const int music0 = s.engine().audio().plays("snd_music0");
    const int confirms = s.engine().audio().plays("snd_confirm");
    const size_t mark = s.engine().audio().log().size();
    s.tap(yes->x, yes->y);
    s.step();
    EXPECT_EQ(s.engine().audio().plays("snd_confirm"), confirms + 1);
    s.step();
    EXPECT_EQ(s.engine().room_name(), "room_game_menu");
    EXPECT_EQ(s.engine().audio().plays("snd_music0"), music0 + 1) << "once, though the room ended too";
    EXPECT_EQ(sound_events(s, mark, "snd_music1"), (std::vector<std::string>{"gain 0"}));
    EXPECT_EQ(s.state().coin, 50);
    EXPECT_EQ(s.state().game_record1, 120);
    EXPECT_EQ(s.state().game_record2, 330);
    EXPECT_EQ(g.dir.read("data/gamedata.ini"), before);
    EXPECT_EQ(find(s, "obj_finish_game_letter_match"), nullptr);
}

struct ScoreCase {
    double base, time, tries, score;
};

// The expected values fit 2.5 * (2 * base - time - 2 * tries), so a try costs 5 and a unit of time
// 2.5. For 100, 20 and 10 that is 2.5 * 160 = 400. The raw values 382.5 and 12.5 must become 383
// and 13, which rounding halves to even would not give. The floor applies last: 7.5 becomes 10,
// not 8.
TEST(MiniGameScore, IsTwoAndAHalfPerPointLeftWithAFloorOfTenAndHalvesRoundedUp) {
    const ScoreCase cases[] = {
        {100, 20, 10, 400},  // letter match
        {200, 60, 40, 650},  // sliding puzzle
        {100, 150, 30, 10},  // raw -25
        {100, 31, 8, 383},   // raw 382.5
        {200, 0, 4, 980},    // a quick puzzle
        {100, 0, 8, 460},    // the best letter match can do: one try per pair, no time
        {100, 196, 0, 10},   // raw exactly 10
        {100, 193, 1, 13},   // raw 12.5
        {100, 197, 0, 10},   // raw 7.5
    };
    for (const ScoreCase& c : cases)
        EXPECT_EQ(game_score_for(c.base, c.time, c.tries), c.score) << c.base << " " << c.time << " " << c.tries;
}

// A letter-match game reaches its finish with the clock and tries the test gives.
par_finish_game* finish_with(Session& s, double time, double tries) {
    // Time and tries must be set before the overlay is created, because the score is worked out at
    // creation: a caller reads it without stepping in between.
    par_room_game* c = controller(s);
    c->time = time;
    c->tries = tries;
    s.engine().create(finish_game_type(kLetterMatch), 0, 0);
    return finish_overlay(s);
}

// The reveal level rises at frame 20 and then every 45 frames: 65, 110, 155 and 200. Level 5
// brings the payout, 50 + 385 = 435, and from that same frame the shown score drops by 10 per
// frame. The values are recorded after each step and checked once the run is over.
TEST(FinishOverlay, RevealsTheScorePaysItOutWholeAndCountsItDownToTheOkButton) {
    GameFixture g;
    g.write_save("[player]\ncoins=50\n");
    Session& s = enter_game(g, "room_game_letter_match");
    s.step(kBannerFrames + 60);
    const int correct = s.engine().audio().plays("snd_correct");
    par_finish_game* f = finish_with(s, 20, 13);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->game_score, 385);
    EXPECT_EQ(f->snapshot.size(), 17u) << "the controller and the sixteen cards";
    EXPECT_EQ(s.engine().audio().plays("snd_applause"), 1);
    // Looks at just the last two log entries, so this has to come before any step can add more.
    // The music is turned down, not stopped.
    EXPECT_EQ(sound_events(s, s.engine().audio().log().size() - 2, "snd_music1"), (std::vector<std::string>{"gain 0.25"}));
    for (Instance* i : s.engine().all_instances())
        if (i->is<par_game>()) {
            EXPECT_FALSE(i->active()) << i->name();
        }

    std::vector<double> reveal, score, coin;
    int ok_at = 0;
    for (int frame = 1; frame <= 300; ++frame) {
        s.step();
        reveal.push_back(f->reveal);
        score.push_back(f->game_score);
        coin.push_back(s.state().coin);
        // Keeps the first frame in which the button exists; later frames leave it alone.
        if (!ok_at && find(s, "obj_gamefinish_ok")) ok_at = frame;
        if (frame == 50) s.back();
        if (frame == 109) {
            EXPECT_EQ(s.engine().audio().plays("snd_correct"), correct);
        }
        if (frame == 110) {
            EXPECT_EQ(s.engine().audio().plays("snd_correct"), correct + 1) << "on the third firing";
        }
    }
    auto at = [](const std::vector<double>& v, int frame) { return v[size_t(frame - 1)]; };
    EXPECT_EQ(at(reveal, 19), 0);
    EXPECT_EQ(at(reveal, 20), 1);
    EXPECT_EQ(at(reveal, 64), 1);
    EXPECT_EQ(at(reveal, 65), 2);
    EXPECT_EQ(at(reveal, 200), 5);
    EXPECT_EQ(at(coin, 199), 50);
    EXPECT_EQ(at(coin, 200), 435) << "the whole score";
    EXPECT_EQ(g.saved("player", "coins"), 435);
    EXPECT_EQ(at(score, 199), 385);
    EXPECT_EQ(at(score, 200), 375) << "the count-down starts in the payout frame";
    EXPECT_EQ(at(score, 237), 5);
    // Frame 199 + k shows 385 - 10k, so k = 38 leaves 5, and the last step goes to 0 instead of
    // -5.
    EXPECT_EQ(at(score, 238), 0);
    EXPECT_EQ(ok_at, 238) << "the frame in which 0 is reached";
    EXPECT_EQ(count_named(s, "obj_gamefinish_ok"), 1) << "and only once";
    EXPECT_EQ(find(s, "obj_gamefinish_ok")->x, 240);
    EXPECT_EQ(find(s, "obj_gamefinish_ok")->y, 400);
    EXPECT_EQ(at(coin, 300), 435);
    EXPECT_EQ(s.state().coin_display, 435) << "the diamond display has caught up";

    // The back key at frame 50 did nothing.
    EXPECT_EQ(s.engine().audio().plays("snd_back"), 0);
    EXPECT_EQ(find(s, "obj_pause_game_exit"), nullptr);
    EXPECT_EQ(s.engine().room_name(), "room_game_letter_match");
    // The 300 frames above would have held six clock periods.
    EXPECT_EQ(controller(s)->time, 20) << "the clock stopped at the finish";
}

struct RecordCase {
    double record, after;
};

// The score is 385 in all three cases, against a lower, an equal and a higher record; an equal
// score does not count as beating it. A new fixture per case keeps one save from reaching the
// next.
TEST(FinishOverlay, KeepsTheBestScoreOnlyWhenBeaten) {
    for (const RecordCase c : {RecordCase{300, 385}, RecordCase{385, 385}, RecordCase{400, 400}}) {
        GameFixture g;
        g.write_save("[player]\ngame_record1=" + IniFile::format(c.record) + "\n");
        const std::string before = g.dir.read("data/gamedata.ini");
        Session& s = enter_game(g, "room_game_letter_match");
        s.step(kBannerFrames + 10);
        finish_with(s, 20, 13);
        s.step();
        EXPECT_EQ(s.state().game_record1, c.after) << c.record;
        EXPECT_EQ(g.saved("player", "game_record1"), c.after) << c.record;
        // Comparing the text of the file shows that the record line was left alone, which its
        // value could not show for a tie. The payout is in the file after a single step, long
        // before the coins on display rise at frame 200.
        if (c.after == c.record) {
            EXPECT_EQ(g.dir.read("data/gamedata.ini"), before + "coins=385\n")
                << "the record stays as it was; only the payout is stored, with the finish";
        }
    }
}

}  // namespace
}  // namespace sw::test
