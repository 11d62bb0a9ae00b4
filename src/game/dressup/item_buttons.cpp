/*
 * Carries an item button from its fade-in through a tap to the change of room. It copies its
 * values from its table row, and one alarm later drops the price of an item that is already owned.
 * A tap on a free or owned item records the pick and leaves, while a priced one opens a dialog
 * that depends on the ownership data and the coins. The chosen button grows as it fades and its
 * destruction changes the room; the others just fade.
 */
#include "item_buttons.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "../../engine/engine.h"
#include "../game.h"
#include "item_room.h"
#include "purchase.h"

namespace sw {

void draw_price(Draw& d, Game& g, double price, double x, double y, double alpha) {
    char text[32];
    std::snprintf(text, sizeof text, "/%.0f", price);
    d.set_font(&g.font_diamond());
    d.set_colour(kWhite);
    d.set_alpha(alpha);
    d.set_halign(HAlign::Center);
    d.set_valign(VAlign::Top);
    d.text(x + 10, y, text);
    // Left alignment and full alpha are put back for whatever draws next; the font, the colour and
    // the top alignment stay as set here.
    d.set_halign(HAlign::Left);
    d.set_alpha(1);
}

void par_item_buttons::on_create() {
    item = static_cast<const ItemRow*>(type().row);
    enable = disappear = confirm = false;
    mouse_xx = mouse_yy = 0;
    alpha_max = 1;
    // Starting at -2 keeps the button unseen for about 20 frames. It reaches alpha 1 and becomes
    // enabled after about 30, long after its width has unfolded in 10.
    image_alpha = -2;
    image_xscale = 0;
    friction = 1;
    price = 0;
    if (!item) return;
    const CategoryRow& cat = category_row(item->category);
    // Only a real item whose category has a colour room goes on to that room; the rest return to
    // the hub.
    target_room = item->kind == ItemKind::NoItem || !cat.colour_room ? "room_dressup_main" : cat.colour_room;
    set_sprite(item->sprite);
    price = item->price;
    a = item->a;
    b = item->b;
    c = item->c;
    if (price > 0) alarm[1] = 1;
}

void par_item_buttons::on_alarm(int index) {
    if (index != 1 || !item) return;
    // One frame after creation, the room has read which items are owned.
    if (par_item_room* room = item_room_of(*this); room && room->table.owned(item->row, item->col)) price = 0;
}

void par_item_buttons::on_step() {
    if (!disappear) {
        image_alpha = std::min(image_alpha + 0.1, alpha_max);
        image_xscale = std::min(image_xscale + 0.1, 1.0);
        if (near(image_alpha, alpha_max)) enable = true;
        return;
    }
    image_alpha -= 0.1;
    if (confirm) {
        image_xscale += 0.1;
        image_yscale += 0.1;
    }
    if (image_alpha <= kEpsilon) destroy();
}

void par_item_buttons::on_pressed() {
    if (!enable) return;
    if (par_item_room* room = item_room_of(*this)) {
        room->clicked = true;
        room->pos = engine().pointer().x;
    }
    mouse_xx = engine().pointer().x;
    mouse_yy = engine().pointer().y;
    alarm[0] = 16;
}

bool par_item_buttons::tap() const {
    const double dx = engine().pointer().x - mouse_xx, dy = engine().pointer().y - mouse_yy;
    // alarm[0] is set to 16 by the press, so a release after it has run out is no tap, however
    // still the pointer was.
    return std::hypot(dx, dy) < 5 && alarm[0] > 0 && enable;
}

void par_item_buttons::record() {
    GameState& s = state_of(*this);
    if (category_row(item->category).worn()) {
        // A garment waits in pending until the colour room commits it with its colours. A backdrop
        // has no such step and goes straight into the outfit below.
        s.pending[item->category] = GarmentPick{a, b, c};
        return;
    }
    s.outfit.backdrop = a;
    // The hub behind this room shows it whole next.
    if (const char* name = backdrop_sprite(a); *name) engine().prefetch(engine().sprite(name));
}

void par_item_buttons::choose() {
    disappear = true;
    confirm = true;
    depth -= 100;
    image_alpha = 1;
    engine().audio().play("snd_confirm");
    // This loop reaches the chosen button as well. Only its confirm flag, set above, tells it from
    // the others.
    engine().each<par_item_buttons>([](par_item_buttons& other) {
        other.enable = false;
        other.disappear = true;
    });
    if (par_item_room* room = item_room_of(*this)) room->enable = false;
}

void par_item_buttons::on_released() {
    if (!item) return;
    const bool enabled = enable;
    const bool is_tap = tap();
    Outfit& o = state_of(*this).outfit;
    switch (item->kind) {
        case ItemKind::FreeVariant:
            if (enabled) record();
            if (is_tap) choose();
            return;
        case ItemKind::NoItem:
            // Taking an item off skips the colour room, so nothing would commit a pending pick;
            // the outfit is changed directly.
            if (enabled) o[item->category].a = o[item->category].b = 0;
            if (is_tap) choose();
            return;
        case ItemKind::FreeBackdrop:
            if (enabled) record();
            if (is_tap) choose();
            return;
        case ItemKind::Priced:
        case ItemKind::PricedBackdrop:
            break;
    }
    if (!is_tap) return;
    GameState& s = state_of(*this);
    par_item_room* room = item_room_of(*this);
    // The order of these cases matters. A price of 0 means free or already owned, and unread
    // ownership data is caught before the coins are compared, so an item that may be owned is not
    // offered for sale again. Coins equal to the price are enough.
    if (price <= 0) {
        record();
        choose();
    } else if (room && !room->table.known) {
        engine().create<obj_buy_unsaved>(0, 0)->message = obj_buy_unsaved::kUnreadMessage;
    } else if (price <= s.coin) {
        // The key is read before the dialog freezes the room and its controller.
        const CategoryRow& cat = category_row(item->category);
        const std::string key = room ? cat.ownership_key(item->row, item->col) : "";
        auto* dialog = engine().create<obj_buy>(0, 0);
        dialog->item_price = price;
        dialog->item_section = cat.section;
        dialog->item_key = key;
    } else {
        engine().create<obj_buy_failed>(0, 0);
    }
}

void par_item_buttons::on_destroy() {
    // All the buttons are destroyed after a choice, but only the one with confirm set may name the
    // next room.
    if (confirm) engine().goto_room(target_room);
}

void par_item_buttons::on_draw() {
    // The row can move left by the distance between its end buttons, and never right of its start.
    // With left_button at 100 and right_button at 900, each button may go 800 px left.
    // right_button must not be the smaller, as std::clamp needs its bounds in order.
    if (par_item_room* room = item_room_of(*this))
        x = std::clamp(x, xstart - (room->right_button - room->left_button), xstart);
    Draw& d = draw();
    if (price <= 0) {
        d.self(*this);
        return;
    }
    // An item still to be bought is greyed at half the button's alpha, while its price is drawn at
    // the full value so that it stays readable.
    d.sprite_ext(sprite_index, 0, x, y, image_xscale, image_yscale, 0, kGreyed, image_alpha / 2);
    draw_price(d, game_of(*this), price, x, y, image_alpha);
}

}  // namespace sw
