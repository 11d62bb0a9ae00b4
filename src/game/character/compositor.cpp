#include "compositor.h"

#include <cmath>

#include "../game.h"

namespace sw {

namespace {

// A frame number from the save file; anything that is not a whole number in
// range names no frame, and that layer draws nothing.
int frame_of(double v) {
    if (!std::isfinite(v) || v < 0 || v > 1e6 || v != std::floor(v)) return -1;
    return int(v);
}

struct Layer {
    const char* sprite;
    double frame;
    double tint;
    double alpha;
    bool portrait;
};

// Calls each(sprite, frame, tint, alpha) for the layers of a view, bottom to top.
template <class Each> void for_each_layer(Game& game, bool portrait, Each each) {
    Engine& e = game.engine();
    const Outfit& o = game.state().outfit;
    const double skin = o.chr_skin / 100.0;
    const Layer layers[] = {
        {"spr_chr_head", 0, kWhite, 1, true},
        {"spr_chr_head", 1, kWhite, skin, true},
        {"spr_chr_hand", 0, kWhite, 1, false},
        {"spr_chr_hand", 1, kWhite, skin, false},
        {"spr_chr_shoesA", o.chr_shoesA, o.chr_shoes_c1, 1, false},
        {"spr_chr_shoesB", o.chr_shoesB, o.chr_shoes_c2, 1, false},
        {"spr_chr_abayaA", o.chr_abayaA, o.chr_abaya_c1, 1, true},
        {abaya_b_sprite(o.chr_abayaB), o.chr_abayaC, o.chr_abaya_c2, 1, true},
        {"spr_chr_hijabA", o.chr_hijabA, o.chr_hijab_c1, 1, true},
        {hijab_b_sprite(o.chr_hijabB), o.chr_hijabC, o.chr_hijab_c2, 1, true},
        {"spr_chr_bagA", o.chr_bagA, o.chr_bag_c1, 1, false},
        {"spr_chr_bagB", o.chr_bagB, o.chr_bag_c2, 1, false},
        {"spr_chr_glassA", o.chr_glassA, o.chr_glass_c1, 1, true},
        {"spr_chr_glassB", o.chr_glassB, o.chr_glass_c2, 1, true},
    };
    for (const Layer& l : layers) {
        if (portrait && !l.portrait) continue;
        const int frame = frame_of(l.frame);
        if (frame < 0 || !*l.sprite) continue;
        each(e.sprite(l.sprite), frame, colour_from_number(l.tint), l.alpha);
    }
}

void draw_layers(Game& game, double x, double y, double scale, bool portrait) {
    Draw& d = game.engine().draw();
    for_each_layer(game, portrait, [&](SpriteId sprite, int frame, Colour tint, double alpha) {
        d.sprite_ext(sprite, frame, x, y, scale, scale, 0, tint, alpha);
    });
}

}  // namespace

void main_draw(Game& game) { draw_layers(game, 0, 0, 1, false); }

void mini_draw(Game& game) {
    Engine& e = game.engine();
    Draw& d = e.draw();
    const char* backdrop = backdrop_sprite(game.state().outfit.backdrop);
    if (*backdrop) d.stretched(e.sprite(backdrop), 0, 240, 400, 240, 400, kWhite, 1);
    draw_layers(game, 240, 400, 0.5, false);
    d.stretched(e.sprite(kPreviewFrame), 0, 240, 400, 240, 400, kWhite, 1);
}

void mini_prefetch(Game& game) {
    Engine& e = game.engine();
    const char* backdrop = backdrop_sprite(game.state().outfit.backdrop);
    if (*backdrop) e.prefetch(e.sprite(backdrop), 0, 0.5);
    e.prefetch(e.sprite(kPreviewFrame), 0, 0.5);
    for_each_layer(game, false, [&](SpriteId sprite, int frame, Colour tint, double) { e.prefetch(sprite, frame, 0.5, tint); });
}

void portrait_draw(Game& game) { draw_layers(game, 140, 540, 1, true); }

void figure_draw(Game& game, double x, double y, double scale) { draw_layers(game, x, y, scale, false); }

}  // namespace sw
