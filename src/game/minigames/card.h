// The cards of letter match. Every card type shows its own picture on its face and
// the common back spr_card0; a card turns by narrowing to nothing, changing its
// image at the narrowest point, and widening again (20 + 20 frames).
#pragma once
#include "room_game.h"

namespace sw {

struct CardRow {
    const char* name;    // obj_card_a ... obj_card_h
    const char* sprite;  // spr_card_a ... spr_card_h
};

class par_card : public par_game {
    SW_PARENT(par_card, par_game)
public:
    SpriteId sprite = kNoSprite;  // the face image
    bool face_shown = false;      // which of the two images is shown
    bool open = false;            // while face up or turning up

    void on_create() override;
    void on_step() override;
    void on_pressed() override;
    // Whether this card and `other` are of the same card type.
    bool matches(const par_card& other) const { return &type() == &other.type(); }
};

// The card types, one per row: eight pictures, each dealt twice.
const std::vector<CardRow>& card_rows();
const ObjectType& card_type(const CardRow& row);

// The card an id in selected_card1 or selected_card2 stands for, or null for none.
par_card* card_of(Engine& engine, int id);
constexpr int kNoCard = -1;

}  // namespace sw
