// What a platform's presenter of the test ads and of the system question hears: the
// browser's page draws only what these hooks tell it, so they must tell every change
// once, and nothing when nothing changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop_support.h"
#include "platform/labelled_ads.h"
#include "platform/question_queue.h"

namespace sw::test {
namespace {

// Turns each hook call into a line of text. The hooks carry no arguments and ask the base for its
// state, so the base must have updated that state before it calls them; otherwise the lines would
// show the old position or visibility.
struct ShownAds final : LabelledAds {
    using LabelledAds::LabelledAds;
    std::vector<std::string> seen;

    void banner_changed() override {
        seen.push_back(std::string(banner_visible() ? "banner shown " : "banner hidden ") +
                       std::to_string(banner_x()) + "," + std::to_string(banner_y()));
    }
    void interstitial_changed() override {
        seen.push_back(interstitial_open() ? "interstitial open" : "interstitial closed");
    }
    // These two numbers come back as the width and height fields of the interstitial_load event.
    void screen_size(int& w, int& h) override {
        w = 412;
        h = 915;
    }
};

TEST(LabelledAds, ThePresenterHearsEachChangeOnceAndAStaleCloseIsIgnored) {
    KeptLog log;
    CallLog calls;
    Answers answers;
    ShownAds ads{answers.outbox, log, calls};
    ads.init("unit-app");
    ads.add_banner("unit-banner", 1);
    ads.move_banner(92, 0);
    // One entry after two calls: adding the banner told the presenter nothing, and moving it did,
    // though it was still hidden.
    EXPECT_EQ(ads.seen, std::vector<std::string>{"banner hidden 92,0"}) << "placed, not yet loaded";
    // Loading is counted in calls of frame(), not in time, so the test needs no waiting.
    for (int i = 0; i < LabelledAds::kBannerLoadFrames; ++i) ads.frame();
    EXPECT_EQ(ads.seen.back(), "banner shown 92,0");

    ads.load_interstitial();
    for (int i = 0; i < LabelledAds::kInterstitialLoadFrames; ++i) ads.frame();
    // Must stop the test on failure, since events[1] is read next.
    ASSERT_EQ(answers.events.size(), 2u);
    EXPECT_EQ(answers.events[1].field("type"), "interstitial_load");
    EXPECT_EQ(answers.events[1].field("width"), "412") << "the presenter's display";
    EXPECT_EQ(answers.events[1].field("height"), "915");

    ads.show_interstitial();
    // The second show only logs: the list below holds a single "interstitial open".
    ads.show_interstitial();
    EXPECT_NE(log.with("already showing"), "");
    ads.close_interstitial();
    // Counted after the first close, so that one may log; only the repeated close has to be
    // silent.
    const size_t lines = log.lines.size();
    ads.close_interstitial();
    const std::vector<std::string> expected = {"banner hidden 92,0", "banner shown 92,0", "interstitial open",
                                               "interstitial closed"};
    // Comparing the whole list catches a missing, repeated or misplaced call alike.
    EXPECT_EQ(ads.seen, expected);
    EXPECT_EQ(log.lines.size(), lines) << "closing what is closed says nothing";
    EXPECT_EQ(answers.events.size(), 2u) << "showing and closing post no event";
}

// Logs questions as they come and go. The answered hook gets only the id, so a presenter has to
// remember which dialog it drew for that id; the yes or no travels separately, as an event in the
// outbox.
struct ShownQuestions final : QuestionQueue {
    using QuestionQueue::QuestionQueue;
    std::vector<std::string> seen;
    void asked(const Open& q) override { seen.push_back("ask " + std::to_string(q.id) + " " + q.text); }
    void answered(int id) override { seen.push_back("gone " + std::to_string(id)); }
};

TEST(QuestionQueue, AnOlderQuestionAnsweredFirstLeavesTheNewestOnTop) {
    KeptLog log;
    CallLog calls;
    Answers answers;
    ShownQuestions q{answers.outbox, log, calls};
    const int quit = q.ask("Do you really want to quit?");
    const int rate = q.ask("Love this game? Would you take a minute to rate us five stars?");
    // Answers are matched by id, so two open questions must not share one.
    ASSERT_NE(quit, rate);

    // A page may answer any open dialog, not only the newest.
    EXPECT_TRUE(q.answer(quit, false));
    ASSERT_EQ(q.open().size(), 1u);
    EXPECT_EQ(q.open().back().id, rate);
    // The repeat says yes where the first said no, so the checks on the events below would show it
    // if it were posted or replaced the first answer.
    EXPECT_FALSE(q.answer(quit, true)) << "answered once";
    EXPECT_TRUE(q.answer(rate, true));

    const std::vector<std::string> expected = {
        "ask " + std::to_string(quit) + " Do you really want to quit?",
        "ask " + std::to_string(rate) + " Love this game? Would you take a minute to rate us five stars?",
        "gone " + std::to_string(quit), "gone " + std::to_string(rate)};
    EXPECT_EQ(q.seen, expected) << "a dropped answer changes nothing on screen";
    ASSERT_EQ(answers.events.size(), 2u);
    EXPECT_EQ(answers.events[0].id, quit);
    EXPECT_FALSE(answers.events[0].yes);
    EXPECT_EQ(answers.events[1].id, rate);
    EXPECT_TRUE(answers.events[1].yes);
}

}  // namespace
}  // namespace sw::test
