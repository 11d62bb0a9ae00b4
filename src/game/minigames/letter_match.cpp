#include "letter_match.h"

#include <utility>
#include <vector>

#include "../../engine/engine.h"
#include "../game.h"
#include "card.h"
#include "finish_game.h"

namespace sw {

void obj_room_game_letter_match::set_up() {
    GameState& s = state_of(*this);
    s.selected_card1 = kNoCard;
    s.selected_card2 = kNoCard;

    // Every card swaps places with one picked among all of them, itself included.
    std::vector<par_card*> cards;
    engine().each<par_card>([&](par_card& c) { cards.push_back(&c); });
    const int n = int(cards.size());
    for (int i = 0; i < n; ++i) {
        par_card* other = cards[size_t(engine().random().range(0, n - 1))];
        std::swap(cards[size_t(i)]->x, other->x);
        std::swap(cards[size_t(i)]->y, other->y);
    }
}

void obj_room_game_letter_match::on_step() {
    GameState& s = state_of(*this);
    par_card* second = card_of(engine(), s.selected_card2);
    if (!second || !second->face_shown) return;
    par_card* first = card_of(engine(), s.selected_card1);
    // An attempt is judged once both cards lie fully face up. The first card is
    // normally there long before the second, but the second may be a card caught
    // while turning back, which comes up again within a few frames.
    if (!near(second->image_xscale, 1)) return;
    if (first && (!first->face_shown || !near(first->image_xscale, 1))) return;

    tries += 1;
    s.can_select = true;
    s.selected_card1 = kNoCard;
    s.selected_card2 = kNoCard;
    if (first && first->matches(*second)) {
        engine().audio().play("snd_correct");
        bool all_up = true;
        engine().each<par_card>([&](par_card& c) { all_up = all_up && c.face_shown; });
        if (all_up) engine().create(finish_game_type(kLetterMatch), 0, 0);
        return;
    }
    engine().audio().play("snd_wrong");
    second->open = false;
    if (first) first->open = false;
}

}  // namespace sw
