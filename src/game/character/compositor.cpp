/*
 * Draws the character as a stack of tinted sprite layers and gets the same art ready ahead of
 * time. for_each_layer is the single walk over the stack: drawing and prefetching pass it
 * different callbacks, so both ask for the same sprites, frames and tints. The views differ in
 * place, scale and whether the portrait subset is used. garment_layers decides which images one
 * garment needs and leaves the tint to its caller.
 */
#include "compositor.h"

#include <array>
#include <cmath>

#include "../game.h"

namespace sw {

namespace {

// A frame number from the save file; anything that is not a whole number in
// range names no frame, and that layer draws nothing.
int frame_of(double v) {
    // NaN, infinity and huge values must be turned away before the cast, which is undefined for a
    // number an int cannot hold. 3.0 gives 3, while 2.5 and -1 both give -1.
    if (!std::isfinite(v) || v < 0 || v > 1e6 || v != std::floor(v)) return -1;
    return int(v);
}

// The worn garments from the bottom of the figure to the top.
const std::array<const CategoryRow*, kGarmentCount>& stacking() {
    // Built once, on the first call. The layer numbers must be 0 to kGarmentCount - 1 with no
    // repeats, or an entry stays null and the loop over the stack dereferences it.
    static const auto order = [] {
        std::array<const CategoryRow*, kGarmentCount> out{};
        for (int i = 0; i < kGarmentCount; ++i) out[size_t(categories()[size_t(i)].layer)] = &categories()[size_t(i)];
        return out;
    }();
    return order;
}

// Calls each(sprite, frame, tint, alpha) for the layers of a view, bottom to top.
template <class Each> void for_each_layer(Game& game, const Outfit& o, bool portrait, Each each) {
    Engine& e = game.engine();
    // The skin value is a percentage used as the opacity of frame 1 over frame 0: 40 gives 0.4.
    const double skin = o.chr_skin / 100.0;
    const SpriteId head = e.sprite("spr_chr_head");
    each(head, 0, kWhite, 1.0);
    each(head, 1, kWhite, skin);
    if (!portrait) {
        const SpriteId hand = e.sprite("spr_chr_hand");
        each(hand, 0, kWhite, 1.0);
        each(hand, 1, kWhite, skin);
    }
    for (const CategoryRow* row : stacking()) {
        if (portrait && !row->portrait) continue;
        const GarmentSlot& worn = o[row->category];
        garment_layers(*row, worn, [&](const char* sprite, int frame, bool b_layer) {
            each(e.sprite(sprite), frame, colour_from_number(b_layer ? worn.c2 : worn.c1), 1.0);
        });
    }
}

void draw_layers(Game& game, double x, double y, double scale, bool portrait) {
    Draw& d = game.engine().draw();
    for_each_layer(game, game.state().outfit, portrait, [&](SpriteId sprite, int frame, Colour tint, double alpha) {
        d.sprite_ext(sprite, frame, x, y, scale, scale, 0, tint, alpha);
    });
}

}  // namespace

void garment_layers(const CategoryRow& row, const GarmentPick& pick,
                    const std::function<void(const char* sprite, int frame, bool b_layer)>& each) {
    if (const int a = frame_of(pick.a); a >= 0 && *row.a_sprite) each(row.a_sprite, a, false);
    const char* b_sprite = row.b_layer_sprite(pick.b);
    // With b_numbers set, pick.b chooses only the sprite and pick.c the frame, so b = 2, c = 5
    // draws frame 5 of the sprite for 2. Otherwise pick.b serves as both.
    if (const int b = frame_of(row.b_numbers ? pick.c : pick.b); b >= 0 && *b_sprite) each(b_sprite, b, true);
}

void main_draw(Game& game) { draw_layers(game, 0, 0, 1, false); }

void mini_draw(Game& game) {
    Engine& e = game.engine();
    Draw& d = e.draw();
    const char* backdrop = backdrop_sprite(game.state().outfit.backdrop);
    if (*backdrop) d.stretched(e.sprite(backdrop), 0, 240, 400, 240, 400, kWhite, 1);
    // Scale 0.5 turns the 480 x 800 room into the same 240 x 400 rectangle that the backdrop and
    // the frame fill.
    draw_layers(game, 240, 400, 0.5, false);
    d.stretched(e.sprite(kPreviewFrame), 0, 240, 400, 240, 400, kWhite, 1);
}

void mini_prefetch(Game& game) {
    Engine& e = game.engine();
    const char* backdrop = backdrop_sprite(game.state().outfit.backdrop);
    if (*backdrop) e.prefetch(e.sprite(backdrop), 0, 0.5);
    e.prefetch(e.sprite(kPreviewFrame), 0, 0.5);
    for_each_layer(game, game.state().outfit, false,
                   [&](SpriteId sprite, int frame, Colour tint, double) { e.prefetch(sprite, frame, 0.5, tint); });
}

// Takes the outfit as an argument, so it can prepare one that differs from the outfit in the game
// state.
void main_prefetch(Game& game, const Outfit& outfit) {
    Engine& e = game.engine();
    if (const char* backdrop = backdrop_sprite(outfit.backdrop); *backdrop) e.prefetch(e.sprite(backdrop));
    for_each_layer(game, outfit, false, [&](SpriteId sprite, int frame, Colour tint, double) { e.prefetch(sprite, frame, 1, tint); });
}

void portrait_draw(Game& game) { draw_layers(game, 140, 540, 1, true); }

void figure_draw(Game& game, double x, double y, double scale) { draw_layers(game, x, y, scale, false); }

}  // namespace sw
