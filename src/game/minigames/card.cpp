/*
 * Splits a card's turn into a request and an animation: a press sets open and records the card's
 * id in the shared game state, and the steps that follow turn the image until it agrees with open.
 * The second pick also clears can_select, which blocks further presses until the room's controller
 * has judged the pair.
 */
#include "card.h"

#include <algorithm>
#include <deque>

#include "../../engine/engine.h"
#include "../game.h"

namespace sw {

namespace {

class Card final : public par_card {};

const std::deque<ObjectType>& card_types() {
    static const std::deque<ObjectType> types = row_types<Card, par_card>(card_rows());
    return types;
}

// Snaps a scale stepped by 0.05 onto its ends, so that 20 steps are exactly 20 frames.
double settle(double scale) {
    if (near(scale, 0) || scale < 0) return 0;
    if (near(scale, 1) || scale > 1) return 1;
    return scale;
}

}  // namespace

const std::vector<CardRow>& card_rows() {
    static const std::vector<CardRow> rows = {
        {"obj_card_a", "spr_card_a"}, {"obj_card_b", "spr_card_b"}, {"obj_card_c", "spr_card_c"},
        {"obj_card_d", "spr_card_d"}, {"obj_card_e", "spr_card_e"}, {"obj_card_f", "spr_card_f"},
        {"obj_card_g", "spr_card_g"}, {"obj_card_h", "spr_card_h"},
    };
    return rows;
}

const ObjectType& card_type(const CardRow& row) {
    // The lookup goes by the row's address, so pass an element of card_rows() and not a copy.
    return type_of_row(card_types(), &row);
}

par_card* card_of(Engine& engine, int id) {
    if (id < 0) return nullptr;
    par_card* found = nullptr;
    engine.each<par_card>([&](par_card& c) {
        if (c.id() == id) found = &c;
    });
    return found;
}

void par_card::on_create() {
    if (const auto* row = static_cast<const CardRow*>(type().row)) set_sprite(row->sprite);
    // The face is set first only to learn its sprite id; the back then replaces it as the shown
    // image.
    sprite = sprite_index;
    set_sprite("spr_card0");
    face_shown = false;
    open = false;
}

void par_card::on_step() {
    // The shown image widens when it is the one the card should show, and narrows
    // otherwise; at nothing the other image takes its place.
    const bool want_face = open;
    // If open changes in mid-turn, the card carries on from its present width: at 0.4 with the
    // wanted image still showing, it widens again in 12 steps.
    if (face_shown == want_face) {
        image_xscale = settle(image_xscale + 0.05);
    } else {
        image_xscale = settle(image_xscale - 0.05);
        // The exact comparison works because settle returns a true 0.
        if (image_xscale == 0) {
            face_shown = want_face;
            sprite_index = face_shown ? sprite : engine().sprite("spr_card0");
        }
    }
}

void par_card::on_pressed() {
    GameState& s = state_of(*this);
    // Refusing open cards keeps one card from filling both picks and keeps matched pairs, which
    // stay open, out of play.
    if (!s.can_select || s.selected_card2 != kNoCard || open) return;
    engine().audio().play("snd_card");
    open = true;
    if (s.selected_card1 == kNoCard) {
        s.selected_card1 = id();
    } else {
        s.selected_card2 = id();
        s.can_select = false;
    }
}

}  // namespace sw
