// Letter match: the deal, turning cards, the selection rules, the pair test and
// a whole game from the mini-game menu to the payout.
#include <algorithm>
#include <map>

#include "game/minigames/letter_match.h"
#include "minigames/minigame_support.h"

namespace sw::test {
namespace {

// Plays the letter-match room in a simulated session by tapping cards and stepping frames, then
// checks the cards, the shared selection in the session's state, the sounds and the saved numbers.
// A test first enters the room or starts the game, because s() dereferences the session that the
// fixture holds. tap() delivers one press and runs its frame, resolve() runs on until the second
// selection is cleared, and miss() joins the two to leave a pair of cards turning back. Frame
// counts matter throughout: a turn takes 40 frames, and several tests tap inside that span on
// purpose.
class LetterMatch : public ::testing::Test {
protected:
    Session& play() { return enter_game_past_banner(g, "room_game_letter_match"); }
    Session& s() { return *g.session; }
    // A press on the card in the next frame, after the last tap's release.
    void tap(par_card* c) {
        // A pointer still down from the last tap needs a frame to come up first, so a tap costs
        // one frame or two; tests that count frames read the counter after it.
        if (s().engine().pointer().down) s().step();
        s().tap(c->x, c->y);
        s().step();
    }
    // The first card in the deal that is not turned up, or null.
    par_card* first_closed() {
        for (par_card* c : cards(s()))
            if (!c->open) return c;
        return nullptr;
    }
    // The card of the same type as `c`.
    par_card* partner(par_card* c) {
        // The identity test keeps a card from being handed back as its own partner. Whether the
        // partner is turned up makes no difference here.
        for (par_card* o : cards(s()))
            if (o != c && o->matches(*c)) return o;
        return nullptr;
    }
    // A card of another type than `c` lying face down, not turning.
    par_card* stranger(par_card* c) {
        // open == 0 is not enough: after a miss a card has open 0 at once while its face still
        // shows, and past the halfway point its back shows but its width is below 1.
        for (par_card* o : cards(s()))
            if (!o->matches(*c) && o->open == 0 && !o->face_shown && o->image_xscale == 1) return o;
        return nullptr;
    }
    // Steps until the attempt under way has been judged; the frames it took.
    int resolve() {
        int frames = 0;
        // The cap keeps an attempt that is never judged from hanging the run; with no second card
        // selected the loop ends at once with 0.
        while (s().state().selected_card2 != kNoCard && frames < 200) {
            s().step();
            ++frames;
        }
        return frames;
    }
    // Turns up the first card and one of another type and lets the attempt be
    // judged; the second card, now turning back.
    par_card* miss() {
        // Leaves one try, one snd_wrong and two snd_card behind, which the callers' counts
        // include.
        par_card* a = cards(s())[0];
        par_card* b = stranger(a);
        tap(a);
        tap(b);
        resolve();
        return b;
    }
    int plays(const char* sound) { return s().engine().audio().plays(sound); }
    double tries() { return controller(s())->tries; }
    GameFixture g;
};

TEST_F(LetterMatch, CardsLieFaceDownInPairsOnTheGridAndEachVisitDealsAnew) {
    Session& s = enter_game(g, "room_game_letter_match");
    std::vector<std::pair<double, double>> grid, first_deal;
    for (double y : kCardRows)
        for (double x : kCardColumns) grid.push_back({x, y});
    std::map<std::string, int> per_type;
    for (par_card* c : cards(s)) {
        first_deal.push_back({c->x, c->y});
        ++per_type[c->name()];
        EXPECT_EQ(c->open, 0);
        EXPECT_FALSE(c->face_shown);
        EXPECT_EQ(c->sprite_index, s.engine().sprite("spr_card0"));
        // sprite_index is the picture on show and sprite the card's face; the two become equal
        // once the card has turned over.
        EXPECT_NE(c->sprite, c->sprite_index) << "its face is its own picture";
        EXPECT_EQ(c->image_xscale, 1);
    }
    ASSERT_EQ(first_deal.size(), 16u);
    EXPECT_EQ(per_type.size(), 8u);
    for (const auto& [name, n] : per_type) EXPECT_EQ(n, 2) << name;
    // Sorting a copy keeps first_deal in card order, which the comparison between visits below
    // depends on.
    auto sorted = first_deal;
    std::sort(sorted.begin(), sorted.end());
    std::sort(grid.begin(), grid.end());
    EXPECT_EQ(sorted, grid) << "one card on every place of the grid";

    int moved = 0;
    for (int visit = 0; visit < 3; ++visit) {
        s.engine().goto_room("room_game_letter_match");
        s.step();
        std::vector<std::pair<double, double>> deal;
        for (par_card* c : cards(s)) deal.push_back({c->x, c->y});
        // Compared before sorting, so it sees which card lies where; once sorted, only the set of
        // places is left and must equal the grid. Each visit is held against the first deal, not
        // the one before.
        moved += deal != first_deal;
        std::sort(deal.begin(), deal.end());
        EXPECT_EQ(deal, grid);
    }
    EXPECT_EQ(moved, 3) << "a new deal on every visit";
}

TEST_F(LetterMatch, CardsTurnNoTapDuringTheBannerAndTurnOverFortyFramesThereafter) {
    Session& s = enter_game(g, "room_game_letter_match");
    par_card* a = cards(s)[0];
    s.step(100);
    tap(a);
    s.step(5);
    EXPECT_EQ(plays("snd_card"), 0);
    EXPECT_EQ(a->open, 0);
    // With the 100 frames, the tap and the 5 frames above, this goes at least 6 frames past
    // kBannerFrames, so the next tap falls after the banner.
    s.step(kBannerFrames - 100);

    tap(a);
    EXPECT_EQ(plays("snd_card"), 1);
    EXPECT_EQ(a->open, 1);
    EXPECT_EQ(s.state().selected_card1, a->id());
    std::vector<double> scale;
    std::vector<bool> face;
    // tap() has already run the turn's first frame, so index i holds frame i + 1 and the loop
    // starts at 2.
    scale.push_back(a->image_xscale);
    face.push_back(a->face_shown);
    for (int f = 2; f <= 45; ++f) {
        s.step();
        scale.push_back(a->image_xscale);
        face.push_back(a->face_shown);
    }
    // The width falls by 0.05 a frame: 0.95 on frame 1, 0.5 on frame 10, 0 on frame 20, then it
    // grows back to 1 on frame 40.
    EXPECT_NEAR(scale[0], 0.95, kEpsilon);
    EXPECT_NEAR(scale[9], 0.5, kEpsilon);
    EXPECT_FALSE(face[18]);
    // An exact comparison, so the width must land on 0 itself and not on the rounding remainder of
    // twenty steps; the same goes for the 1 on frame 40.
    EXPECT_EQ(scale[19], 0) << "narrowest on frame 20, where the face takes over";
    EXPECT_TRUE(face[19]);
    EXPECT_EQ(a->sprite_index, a->sprite);
    EXPECT_LT(scale[38], 1);
    EXPECT_EQ(scale[39], 1) << "a full turn in 40 frames";
    EXPECT_EQ(scale[44], 1);
    EXPECT_EQ(tries(), 0) << "one card alone is no attempt";
    EXPECT_EQ(s.state().can_select, 1);
}

TEST_F(LetterMatch, OnlyAFaceDownCardIsTakenAndNothingIsTakenWhileAnAttemptIsJudged) {
    Session& s = play();
    par_card* a = cards(s)[0];
    tap(a);
    s.step(3);
    tap(a);  // the first card again, turning up
    s.step(50);
    tap(a);  // and face up
    EXPECT_EQ(plays("snd_card"), 1);
    // Had the repeated taps counted, the card would have been paired with itself.
    EXPECT_EQ(s.state().selected_card2, kNoCard);

    par_card* b = stranger(a);
    tap(b);
    // Read after the tap's own frame, which is frame 1 of the turn: the card is full width 39
    // frames later and the attempt is judged in the one after, hence 40 below.
    const long pressed = s.engine().frame_count();
    EXPECT_EQ(s.state().selected_card2, b->id());
    EXPECT_EQ(s.state().can_select, 0);
    // b is open by now, so stranger() passes over it and finds a third card.
    par_card* c = stranger(a);
    ASSERT_NE(c, b);
    tap(c);
    EXPECT_EQ(c->open, 0) << "no third card while the pair is judged";
    EXPECT_EQ(plays("snd_card"), 2);

    while (tries() == 0 && s.engine().frame_count() < pressed + 100) s.step();
    EXPECT_EQ(s.engine().frame_count() - pressed, 40) << "judged once the second card is fully up";
    EXPECT_EQ(plays("snd_wrong"), 1);
    EXPECT_EQ(plays("snd_correct"), 0);
    EXPECT_EQ(a->open, 0);
    EXPECT_EQ(b->open, 0);
    EXPECT_EQ(s.state().can_select, 1);
    EXPECT_EQ(s.state().selected_card1, kNoCard);
    // Turning back takes 40 frames as well; five are to spare.
    s.step(45);
    EXPECT_FALSE(a->face_shown);
    EXPECT_FALSE(b->face_shown);
    EXPECT_EQ(b->image_xscale, 1) << "back face down";
}

TEST_F(LetterMatch, ACardCaughtTurningBackTurnsStraightUpAgain) {
    Session& s = play();
    par_card* b = miss();
    ASSERT_EQ(plays("snd_wrong"), 1);
    s.step(5);
    tap(b);  // while it narrows with its face still shown
    EXPECT_EQ(b->open, 1);
    EXPECT_EQ(s.state().selected_card1, b->id());
    EXPECT_TRUE(b->face_shown);
    const double narrowest = b->image_xscale;
    // From 0.75 at 0.05 a frame the card needs five frames to full width, so the ten stepped below
    // are enough to end at exactly 1.
    EXPECT_NEAR(narrowest, 0.75, kEpsilon) << "widening again from where it stood";
    for (int f = 0; f < 10; ++f) {
        s.step();
        EXPECT_TRUE(b->face_shown) << "it reverses without showing its back";
        EXPECT_GE(b->image_xscale, narrowest);
    }
    EXPECT_EQ(b->image_xscale, 1);
    EXPECT_EQ(plays("snd_card"), 3);
}

TEST_F(LetterMatch, AnAttemptWaitsForItsFirstCardWhenTheSecondComesUpSooner) {
    Session& s = play();
    par_card* b = miss();
    // The other card of the miss is also of another type than b, but its face still shows, so
    // stranger() skips it and c starts from rest.
    par_card* c = stranger(b);
    tap(c);  // face down: a full 40-frame turn
    const long c_pressed = s.engine().frame_count();
    tap(b);  // turning back: up again within a few frames
    s.step(5);
    ASSERT_EQ(b->image_xscale, 1);
    // c is at most on frame 8 of its turn, about 0.6 wide, while b is already up: the moment at
    // which judging by the second card alone would come too early.
    ASSERT_LT(c->image_xscale, 1);
    const double before = tries();
    while (tries() == before && s.engine().frame_count() < c_pressed + 100) s.step();
    EXPECT_EQ(s.engine().frame_count() - c_pressed, 40) << "judged when the first card is up too";
    EXPECT_TRUE(c->face_shown);
}

TEST_F(LetterMatch, AQuickLastPairAfterAQuickMatchStillFinishesTheGame) {
    Session& s = play();
    // Six pairs the plain way.
    for (int pair = 0; pair < 6; ++pair) {
        par_card* a = first_closed();
        tap(a);
        tap(partner(a));
        resolve();
    }
    std::vector<par_card*> left;
    for (par_card* c : cards(s))
        if (c->open == 0) left.push_back(c);
    // Stops here unless exactly two pairs remain, since the lines below index into the list and
    // need a partner and a stranger in it.
    ASSERT_EQ(left.size(), 4u);
    par_card* x1 = left[0];
    par_card* x2 = partner(x1);
    par_card* y1 = stranger(x1);
    par_card* y2 = partner(y1);
    // A miss, then the pair made with one card caught turning back, then the last
    // pair made the same way, every tap as soon as the game takes it.
    tap(x2);
    tap(y1);
    resolve();
    tap(y2);
    tap(y1);
    resolve();
    tap(x1);
    tap(x2);
    resolve();
    // Gives unfinished turns time to end and a second finish time to appear before the counts are
    // taken.
    s.step(60);
    for (par_card* c : cards(s)) EXPECT_TRUE(c->face_shown && c->image_xscale == 1) << c->name();
    EXPECT_EQ(count_named(s, "obj_finish_game_letter_match"), 1);
    // Six plain pairs, one miss and the two last pairs: 6 + 1 + 2.
    EXPECT_EQ(tries(), 9);
}

TEST_F(LetterMatch, OnePairAtATimeFromTheMenuScoresPaysOutAndLeadsBack) {
    g.write_save("[player]\ncoins=25\n");
    Session& s = g.start();
    ASSERT_TRUE(play_from_the_menu(s, "obj_game_button_letter_match", "room_game_letter_match"));
    s.step(kBannerFrames + 1);

    for (int pair = 0; pair < 8; ++pair) {
        par_card* a = first_closed();
        ASSERT_NE(a, nullptr);
        tap(a);
        tap(partner(a));
        while (s.state().selected_card2 != kNoCard && !finish_overlay(s)) s.step();
        // The overlay must be missing after pairs 0 to 6 and present after pair 7, so an early
        // finish fails as well as a late one.
        EXPECT_EQ(finish_overlay(s) != nullptr, pair == 7) << pair;
    }
    par_finish_game* f = finish_overlay(s);
    ASSERT_NE(f, nullptr);
    const auto& log = s.engine().audio().log();
    long last_correct = 0;
    // Each match overwrites the value, leaving the frame of the last one. No frame may be stepped
    // between the loop above and this comparison.
    for (const auto& e : log)
        if (e.sound == "snd_correct") last_correct = e.frame;
    EXPECT_EQ(last_correct, s.engine().frame_count()) << "the finish comes with the last pair's sound";
    EXPECT_EQ(f->tries, 8) << "the fewest possible: one per pair";
    // The time played comes from the finish itself, while the tries are the fixed 8, so a wrong
    // count shows up in the score too.
    const double score = game_score_for(100, f->time, 8);
    EXPECT_EQ(f->game_score, score);
    EXPECT_GT(score, 300);
    // The save written above holds no game_record1, so this first score becomes the record.
    EXPECT_EQ(s.state().game_record1, score);
    EXPECT_EQ(g.saved("player", "game_record1"), score);

    ASSERT_TRUE(run_until_exists(s, "obj_gamefinish_ok", 400));
    s.step();
    EXPECT_EQ(s.state().coin, 25 + score);
    EXPECT_EQ(g.saved("player", "coins"), 25 + score);
    // The menu was visited on the way in, so only the increase in plays is compared.
    const int music0 = plays("snd_music0");
    ASSERT_TRUE(tap_on(s, "obj_gamefinish_ok"));
    ASSERT_TRUE(s.run_until_room("room_game_menu", 5));
    EXPECT_EQ(plays("snd_music0"), music0 + 1) << "the room end brings the menu music back";
    // Time for the music to cross over before the gains are read.
    s.step(30);
    EXPECT_NEAR(s.engine().audio().gain("snd_music1"), 0, kEpsilon);
    EXPECT_NEAR(s.engine().audio().gain("snd_music0"), 1, kEpsilon);
}

}  // namespace
}  // namespace sw::test
