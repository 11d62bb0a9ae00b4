/*
 * Moves the category wheel and handles the ways out of the hub. The controller turns pointer
 * movement into one vertical speed for all wheel buttons, and each button works out its opacity
 * and its sideways curve from its own height. A tap makes one button grow and fade, and its
 * destruction changes the room; the confirm button changes the room itself once it has faded. The
 * exit dialog takes snapshots of the buttons before it deactivates them and the controller.
 */
#include "hub.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "../character/compositor.h"
#include "../game.h"
#include "../state/categories.h"
#include "../state/control.h"
#include "confirm_button.h"

namespace sw {

namespace {

// The skin first, then every category of the table in its order.
const std::vector<WheelRow>& wheel() {
    // Built on first use and not changed afterwards, so a pointer to a row stays valid.
    static const std::vector<WheelRow> rows = [] {
        std::vector<WheelRow> v{{"obj_mbtn_skin", "spr_mbtn_skin", "room_dressup_skin"}};
        for (const CategoryRow& c : categories()) v.push_back({c.hub_button, c.hub_sprite, c.room});
        return v;
    }();
    return rows;
}

class CategoryButton final : public par_mbtn {};

const std::deque<ObjectType>& category_types() {
    static const std::deque<ObjectType> types = row_types<CategoryButton, par_mbtn>(wheel());
    return types;
}

}  // namespace

// The index is not checked: it must lie between 0, the skin, and wheel_size() - 1.
const ObjectType& category_type(int index) { return category_types()[size_t(index)]; }

int wheel_size() { return int(wheel().size()); }

void obj_room_dressup_main::on_room_start() {
    engine().set_background(backdrop_sprite(state_of(*this).outfit.backdrop));
    clicked = false;
    pos = 0;
}

void obj_room_dressup_main::on_global_pressed() {
    if (engine().pointer().x <= 128) {
        clicked = true;
        pos = engine().pointer().y;
    }
}

void obj_room_dressup_main::on_global_released() { clicked = false; }

void obj_room_dressup_main::on_step() {
    const double previous = pos;
    const double y = engine().pointer().y;
    // The speed is the pointer's movement since the last frame: from y 300 to 312 gives 12. After
    // the release no new speed is set, so the wheel coasts on the last one until the buttons'
    // friction stops it.
    if (clicked) engine().each<par_mbtn>([&](par_mbtn& b) { b.vspeed = y - previous; });
    pos = y;
}

// On a desktop the mouse wheel flicks the wheel of categories as a finger would.
void obj_room_dressup_main::on_wheel(double, double dy) {
    engine().each<par_mbtn>([&](par_mbtn& b) { b.vspeed = wheel_flick(b.vspeed, dy); });
}

void obj_room_dressup_main::on_back() {
    engine().audio().play("snd_back");
    engine().create<obj_pause_exit>(0, 0);
}

void obj_room_dressup_main::on_draw() {
    Game& g = game_of(*this);
    main_draw(g);
    interface_draw(g);
}

void par_mbtn::on_create() {
    if (auto* row = static_cast<const WheelRow*>(type().row)) {
        set_sprite(row->sprite);
        target_room = row->target_room;
    }
    enable = true;
    disappear = false;
    mouse_xx = mouse_yy = 0;
    alpha_max = 1;
    image_alpha = 0;
    image_xscale = 0;
    friction = 1;
}

void par_mbtn::on_pressed() {
    if (!enable) return;
    if (auto* hub = engine().first<obj_room_dressup_main>()) {
        // Starting the drag here too covers a press on a part of a button beyond the 128 px strip
        // that on_global_pressed accepts.
        hub->clicked = true;
        hub->pos = engine().pointer().y;
    }
    mouse_xx = engine().pointer().x;
    mouse_yy = engine().pointer().y;
    alarm[0] = 16;
}

void par_mbtn::on_released() {
    const double dx = engine().pointer().x - mouse_xx, dy = engine().pointer().y - mouse_yy;
    // A tap must end less than 5 px from where it began, before the alarm set to 16 at the press
    // runs out. Moving 3 px across and 4 px down is exactly 5 and already counts as a drag.
    if (std::hypot(dx, dy) >= 5 || alarm[0] <= 0 || !enable) return;
    disappear = true;
    depth -= 100;
    image_alpha = 1;
    engine().audio().play("snd_confirm");
    // The other buttons lose only enable, not disappear, so on_step slides them off to the left
    // while the tapped one fades.
    engine().each<par_mbtn>([](par_mbtn& b) { b.enable = false; });
    if (auto* c = engine().first<obj_mbtn_confirm>()) {
        c->disappear = true;
        c->enable = false;
    }
}

void par_mbtn::on_step() {
    if (!disappear) {
        image_alpha = std::min(image_alpha + 0.1, alpha_max);
        image_xscale = std::min(image_xscale + 0.1, 1.0);
        // The wheel is centred on y 448. There alpha_max is 2 and x is 60; 224 px away they are 1
        // and 37.6, and 448 px away 0 and 15.2.
        const double d = std::fabs(y - 448);
        alpha_max = 2 - d / 224;
        if (enable) {
            image_alpha = alpha_max;
            x = 60 - d / 10;
        } else {
            x -= 8;
        }
        return;
    }
    // From an alpha of 1 this takes about 20 frames, and then the destruction starts the room
    // change.
    image_alpha -= 0.05;
    image_xscale += 0.2;
    image_yscale += 0.2;
    if (image_alpha <= kEpsilon) destroy();
}

// No flag is checked here, so destroying a wheel button for any other reason would also change the
// room.
void par_mbtn::on_destroy() { engine().goto_room(target_room); }

void par_mbtn::on_draw() {
    // The wheel can be pulled at most 640 px up and 384 px down from its place.
    y = std::clamp(y, ystart - 640, ystart + 384);
    draw().self(*this);
}

void obj_mbtn_confirm::on_create() {
    set_sprite("spr_mbtn_confirm");
    image_alpha = 0;
    image_xscale = image_yscale = 0;
}

void obj_mbtn_confirm::on_step() {
    if (!disappear) {
        confirm_appear(*this, enable);
        return;
    }
    confirm_leave(*this, confirm, 0.05, 0.1, 0.2);
    // When a category was tapped instead, confirm is false: the button shrinks away and the room
    // change is left to the category button.
    if (confirm && image_alpha <= kEpsilon) engine().goto_room("room_finish");
}

void obj_mbtn_confirm::on_released() {
    if (!enable) return;
    if (!disappear) engine().audio().play("snd_confirm");
    disappear = true;
    confirm = true;
    // With both flags false the wheel buttons take the sliding branch of on_step, 8 px to the left
    // per frame, and none reaches destroy, which would send the player to its own room.
    engine().each<par_mbtn>([](par_mbtn& b) {
        b.disappear = false;
        b.enable = false;
    });
}

void obj_pause_exit::on_create() {
    back_closes = true;
    take_snapshot<par_mbtn>();
    take_snapshot<obj_mbtn_confirm>();
    engine().deactivate(obj_room_dressup_main::static_type());
    engine().deactivate(par_mbtn::static_type());
    engine().deactivate(obj_mbtn_confirm::static_type());
    engine().create<obj_pause_yes>(kYesX, kButtonY);
    engine().create<obj_pause_no>(kNoX, kButtonY);
}

void obj_pause_exit::on_draw() {
    Game& g = game_of(*this);
    main_draw(g);
    draw_snapshot();
    interface_draw(g);
    draw_veil();
    draw_message("Do you want#to abort your current design?");
}

void obj_pause_yes::on_pressed() {
    reinitialize(game_of(*this));
    engine().audio().play("snd_confirm");
    engine().goto_room("room_menu");
}

}  // namespace sw
