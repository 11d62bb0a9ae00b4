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

bool is_index(double q) { return q == 0 || q == 1 || q == 2; }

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
    auto connected = [&] {
        if (!online_known) online = p.network->connected(), online_known = true;
        return online;
    };
    IniFile w = p.storage->open(Game::kPopupFile);
    if (counter == -1) w.write("section", "key", 0);
    else if (counter == 0 || counter == 1) w.write("section", "key", counter + 1);
    else if (counter >= 2 && connected()) w.write("section", "key", 0);
    w.close();
    if (counter == 2 && connected() && is_index(question)) alarm[0] = 1000;
}

void obj_popups::on_alarm(int index) {
    Platform& p = game_of(*this).platform();
    if (index == 0) {
        if (!is_index(question)) return;
        review = p.questions->ask(kQuestions[int(question)]);
        asked = true;
        return;
    }
    if (index != 1) return;
    if (question == 0) {
        p.links->open(settings::kStoreReview);
        question = 1;
    } else if (question == 1) {
        p.links->open(settings::kSocialPage);
        question = 2;
    } else if (question == 2) {
        p.share->share_text(std::string("Play this game, it's fun! ") + settings::kShortLink);
    }
    IniFile f = p.storage->open(Game::kPopupFile);
    f.write("section", "question", question);
    f.close();
}

void obj_popups::on_async(const AsyncEvent& e) {
    if (e.kind == AsyncEvent::Kind::Question && asked && e.id == review && e.yes) alarm[1] = 60;
}

}  // namespace sw
