// The rating and social prompts: the counter in popup.ini, the network rule, the
// question order and what a yes leads to.
#include "game/rewards/prompts.h"
#include "platform/ini.h"
#include "support/harness.h"

namespace sw::test {
namespace {

// Creates the prompt controller the way the main menu does, on a running game.
struct Prompts {
    // Holds the folder that popup.ini is written to and read back from, so it has to live as long
    // as s is used.
    GameFixture g;
    Session* s = nullptr;
    explicit Prompts(const std::string& popup_ini) {
        if (!popup_ini.empty()) g.dir.write("data/popup.ini", popup_ini);
        s = &g.start();
    }
    obj_popups* create() { return s->engine().create<obj_popups>(0, 0); }
    // Opens the file afresh on each call, so it sees what the controller has put on disk. A
    // missing key reads as -99, which no case expects, so it can't pass for a stored 0.
    double stored(const char* key) {
        IniFile f;
        f.open(g.data() + "/popup.ini");
        return f.read("section", key, -99);
    }
};

TEST(Prompts, TheCounterCyclesAndOnlyTheFourthCreationOnlineAsks) {
    Prompts p("");
    // With no popup.ini the first creation stores 0, as if the counter had stood at -1. Three
    // creations leave it at 2, which makes the next one due.
    for (double expected : {0, 1, 2}) {
        p.create();
        EXPECT_EQ(p.stored("key"), expected);
    }
    p.s->scripted()->set_network(false);
    p.create();
    EXPECT_EQ(p.stored("key"), 2) << "a due counter waits for the network";
    // Longer than the 1000 frames a question takes to appear, so an empty list means it was never
    // asked, not that it is still to come.
    p.s->step(1100);
    EXPECT_TRUE(p.s->scripted()->open_questions().empty());
    p.s->scripted()->set_network(true);
    p.create();
    EXPECT_EQ(p.stored("key"), 0);
    // 999 frames and then one more pin the delay to exactly 1000 frames after the creation.
    p.s->step(999);
    EXPECT_TRUE(p.s->scripted()->open_questions().empty());
    p.s->step(1);
    ASSERT_EQ(p.s->scripted()->open_questions().size(), 1u);
    EXPECT_EQ(p.s->scripted()->open_questions()[0].second,
              "Love this game? Would you take a minute to rate us five stars?");
}

TEST(Prompts, AYesOpensTheLinkSixtyFramesLaterAndMovesOnANoDoesNot) {
    struct Case {
        double question;
        bool yes;
        // Null when no link is expected; that row is judged by stored_after alone.
        const char* call;
        double stored_after;
    };
    // A yes to question 0 stores 1 and a yes to 1 stores 2, but 2 is the last index and stays at
    // 2. A no leaves the index alone. 1.999999 must act as 2, so it shares a text instead of
    // opening the page that belongs to 1.
    const Case cases[] = {
        {0, true, "links.open market://details?id=com.tallowfynch.silkwardstudio", 1},
        {1, true, "links.open https://www.facebook.com/tallowfynch", 2},
        {2, true, "share.text Play this game, it's fun! https://tallowfynch.com/silkward", 2},
        {1, false, nullptr, 1},
        {0.000001, true, "links.open market://details?id=com.tallowfynch.silkwardstudio", 1},
        {1.999999, true, "share.text Play this game, it's fun! https://tallowfynch.com/silkward", 2},
    };
    for (const Case& c : cases) {
        // key=2 is already due, so a single creation is enough to ask.
        Prompts p("[section]\nkey=2\nquestion=" + IniFile::format(c.question) + "\n");
        p.create();
        p.s->step(1000);
        ASSERT_EQ(p.s->scripted()->open_questions().size(), 1u) << c.question;
        p.s->scripted()->answer(c.yes);
        p.s->step(60);
        if (c.call) {
            EXPECT_FALSE(p.s->scripted()->calls().contains(c.call)) << "not before 60 frames";
        }
        // The link is absent after 60 steps and present after the 61st, so a delay one frame
        // shorter fails above and one frame longer fails here.
        p.s->step(1);
        if (c.call) {
            EXPECT_TRUE(p.s->scripted()->calls().contains(c.call)) << c.call;
        }
        EXPECT_EQ(p.stored("question"), c.stored_after) << c.question;
    }
}

TEST(Prompts, StoredCountersWithinTheToleranceCountAsTheirWholeValues) {
    const char* const rating = "Love this game? Would you take a minute to rate us five stars?";
    const char* const social = "Like our Facebook page and find more beautiful games like this!";
    const char* const share = "Would you share the fun with your friends?";
    // A key of 1.999999 counts as 2: it is due, asks and goes back to 0. With no question key the
    // rating comes first. 0.5 is near no whole number, so the counter stays as it is, while
    // question=1.5 uses up the due counter without asking anything.
    struct Case {
        const char* popup_ini;
        double key_after;
        const char* asks;  // null: no question
    } const cases[] = {
        {"[section]\nkey=-0.999999\n", 0, nullptr},
        {"[section]\nkey=0.000001\n", 1, nullptr},
        {"[section]\nkey=0.999999\n", 2, nullptr},
        {"[section]\nkey=1.999999\n", 0, rating},
        {"[section]\nkey=2.000001\n", 0, rating},
        {"[section]\nkey=2\nquestion=0.000001\n", 0, rating},
        {"[section]\nkey=2\nquestion=0.999999\n", 0, social},
        {"[section]\nkey=2\nquestion=1.999999\n", 0, share},
        {"[section]\nkey=2\nquestion=2.000001\n", 0, share},
        {"[section]\nkey=0.5\n", 0.5, nullptr},
        {"[section]\nkey=2\nquestion=1.5\n", 0, nullptr},
    };
    for (const Case& c : cases) {
        Prompts p(c.popup_ini);
        p.create();
        EXPECT_EQ(p.stored("key"), c.key_after) << c.popup_ini;
        p.s->step(1000);
        const auto& open = p.s->scripted()->open_questions();
        if (c.asks) {
            ASSERT_EQ(open.size(), 1u) << c.popup_ini;
            EXPECT_EQ(open[0].second, c.asks) << c.popup_ini;
        } else {
            EXPECT_TRUE(open.empty()) << c.popup_ini;
        }
    }
}

TEST(Prompts, OtherAnswersAndStrangeIndexesAskOrDoNothing) {
    // The counter is due but the index has no question: the counter is still spent and goes back
    // to 0.
    Prompts p("[section]\nkey=2\nquestion=7\n");
    p.create();
    p.s->step(1100);
    EXPECT_TRUE(p.s->scripted()->open_questions().empty()) << "an index outside 0..2 never asks";
    EXPECT_EQ(p.stored("key"), 0);
    Prompts q("[section]\nkey=5\n");
    q.create();
    EXPECT_EQ(q.stored("key"), 0) << "a counter above 2 is reset online";
    q.s->step(1100);
    EXPECT_TRUE(q.s->scripted()->open_questions().empty());
}

}  // namespace
}  // namespace sw::test
