/*
 * Edits the skin tone on a working copy: the slider writes the room's skin while it is held, and
 * the preview blends one head frame over the other by that percentage. The outfit changes only in
 * commit, which runs on the confirm, so the back key drops the edit. The slider appears once the
 * panel is fully in, and the confirm waits for it.
 */
#include "skin_room.h"

#include <algorithm>
#include <cmath>

#include "../../engine/engine.h"
#include "../character/compositor.h"
#include "../game.h"

namespace sw {

void obj_room_dressup_skin::on_room_start() {
    par_subroom::on_room_start();
    skin = state_of(*this).outfit.chr_skin;
}

void obj_room_dressup_skin::on_step() {
    level_step();
    // The level rests at 100 for many steps, and without the exists check each of them would add
    // another slider.
    if (!ending && near(effect, 100) && !engine().exists(obj_select_skin::static_type()))
        engine().create<obj_select_skin>(40, 400);
}

void obj_room_dressup_skin::dismiss_controls() {
    if (auto* c = engine().first<obj_skin_confirm>()) {
        c->disappear = true;
        c->enable = false;
    }
    if (auto* s = engine().first<obj_select_skin>()) {
        s->disappear = true;
        s->enable = false;
    }
}

void obj_room_dressup_skin::commit() { state_of(*this).outfit.chr_skin = skin; }

void obj_room_dressup_skin::draw_content() {
    const Outfit& o = state_of(*this).outfit;
    Draw& d = draw();
    const double level = effect / 100;
    const SpriteId head = engine().sprite("spr_chr_head");
    d.sprite_ext(head, 0, -20, 100, 1, 1, 0, kWhite, level);
    // Frame 1 covers frame 0 in proportion to the tone: skin 40 with the panel half in gives an
    // alpha of 0.4 * 0.5 = 0.2.
    d.sprite_ext(head, 1, -20, 100, 1, 1, 0, kWhite, skin / 100 * level);
    const GarmentSlot& hijab = o[Category::Hijab];
    garment_layers(category_row(Category::Hijab), hijab, [&](const char* sprite, int frame, bool b_layer) {
        d.sprite_ext(engine().sprite(sprite), frame, -20, 100, 1, 1, 0, colour_from_number(b_layer ? hijab.c2 : hijab.c1),
                     level);
    });
}

void obj_select_skin::on_create() {
    set_sprite("spr_select_skin");
    image_xscale = 0;
}

void obj_select_skin::on_step() {
    if (!disappear) {
        // Tested before the width grows, so the slider takes input from the step after it is fully
        // open.
        if (near(image_xscale, 1)) enable = true;
        image_xscale = std::min(image_xscale + 0.1, 1.0);
    } else {
        image_xscale = std::max(image_xscale - 0.2, 0.0);
    }
}

void obj_select_skin::on_held() {
    if (!enable) return;
    // Four pixels make one point, counted down from the left edge: x 40 gives 100, x 240 gives 50
    // and x 440 gives 0.
    if (auto* room = engine().first<obj_room_dressup_skin>()) room->skin = 100 - (engine().pointer().x - 40) / 4;
}

void obj_select_skin::on_draw() {
    Draw& d = draw();
    d.self(*this);
    const auto* room = engine().first<obj_room_dressup_skin>();
    // The inverse of the formula in on_held, so the marker stands under the finger: skin 50 puts
    // it at x 240. Change both together.
    const double a = 440 - 4 * (room ? room->skin : 0);
    const Box box = bbox();
    d.rect(a - 2, box.top, a + 2, box.bottom, kWhite, image_xscale);
    d.set_alpha(1);
}

bool obj_skin_confirm::ready() const { return engine().exists(obj_select_skin::static_type()); }

}  // namespace sw
