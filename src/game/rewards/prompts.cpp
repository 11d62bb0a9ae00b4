/*
 * Decides on creation whether to put one of three questions to the player, and follows a yes with
 * the matching link or share. on_create advances the stored counter and may arm timer 0, which
 * asks; a yes to that same question arms timer 1, which acts and stores the next question. A no
 * stores nothing, so the same question comes up again.
 */
#include "prompts.h"

#include "../../engine/engine.h"
#include "../game.h"
#include "silkward/settings.h"

namespace sw {

namespace {

const char* const kQuestions[] = {
    "Love this game? Would you take a minute to rate us five stars?",
    "Like our Facebook page and find more beautiful games like this!",
    "Would you share the fun with your friends?",
};

// The question a stored index names: 0, 1 or 2 within the usual tolerance, else none.
int question_of(double q) {
    for (int i = 0; i < 3; ++i)
        if (near(q, i)) return i;
    return -1;
}

}  // namespace

void obj_popups::on_create() {
    review = -1;
    asked = false;
    Platform& p = game_of(*this).platform();
    IniFile f = p.storage->open(Game::kPopupFile);
    const double counter = f.read("section", "key", -1);
    question = f.read("section", "question", 0);
    f.close();
    bool online = false;
    bool online_known = false;
    // Looks the network up at most once, and only if a condition gets that far, so both tests
    // below see the same answer.
    auto connected = [&] {
        if (!online_known) online = p.network->connected(), online_known = true;
        return online;
    };
    // The counter is compared within the tolerance, and what is written is whole.
    IniFile w = p.storage->open(Game::kPopupFile);
    // Reads of 0, 1 and 2 form the cycle of three, and a missing entry enters it by writing 0.
    // Offline, a 2 stays in place and is tried again at the next creation.
    if (near(counter, -1)) w.write("section", "key", 0);
    else if (near(counter, 0)) w.write("section", "key", 1);
    else if (near(counter, 1)) w.write("section", "key", 2);
    else if ((near(counter, 2) || counter > 2) && connected()) w.write("section", "key", 0);
    w.close();
    // This tests the value read, not the one just written: a counter clearly above 2 is reset
    // without a question.
    if (near(counter, 2) && connected() && question_of(question) >= 0) alarm[0] = 1000;
}

void obj_popups::on_alarm(int index) {
    Platform& p = game_of(*this).platform();
    if (index == 0) {
        const int q = question_of(question);
        if (q < 0) return;
        review = p.questions->ask(kQuestions[q]);
        asked = true;
        return;
    }
    if (index != 1) return;
    switch (question_of(question)) {
        case 0:
            p.links->open(settings::kStoreReview);
            question = 1;
            break;
        case 1:
            p.links->open(settings::kSocialPage);
            question = 2;
            break;
        case 2:
            p.share->share_text(std::string("Play this game, it's fun! ") + settings::kShortLink);
            question = 2;
            break;
    }
    IniFile f = p.storage->open(Game::kPopupFile);
    f.write("section", "question", question);
    f.close();
}

void obj_popups::on_async(const AsyncEvent& e) {
    if (e.kind == AsyncEvent::Kind::Question && asked && e.id == review && e.yes) alarm[1] = 60;
}

}  // namespace sw
