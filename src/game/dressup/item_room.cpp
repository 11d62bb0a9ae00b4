#include "item_room.h"

#include <algorithm>

#include "../../engine/engine.h"
#include "../game.h"
#include "item_buttons.h"

namespace sw {

par_item_room* item_room_of(const Instance& i) { return i.engine().first<par_item_room>(); }

void par_item_room::on_room_start() {
    par_subroom::on_room_start();
    clicked = false;
    pos = 0;
    bool any = false;
    engine().each<par_item_buttons>([&](par_item_buttons& b) {
        left_button = any ? std::min(left_button, b.x) : b.x;
        right_button = any ? std::max(right_button, b.x) : b.x;
        any = true;
        // The buttons fade in as the engine gets their art ready; a priced one is
        // drawn greyed, which is made ready too.
        const SpriteInfo* art = engine().assets().get(b.sprite_index);
        if (b.price > 0 && art && b.x + art->bbox.left - art->origin_x < kRoomWidth &&
            b.x + art->bbox.right - art->origin_x > 0)
            engine().prefetch(b.sprite_index, 0, 1, kGreyed);
    });
}

void par_item_room::on_global_pressed() {
    const double py = engine().pointer().y;
    if (py > 60 && py < 760) {
        clicked = true;
        pos = engine().pointer().x;
    }
}

void par_item_room::on_global_released() { clicked = false; }

// On a desktop the mouse wheel flicks the row as a finger would; turning it towards
// the player (or tilting it right) brings the items on the right into view.
void par_item_room::on_wheel(double dx, double dy) {
    engine().each<par_item_buttons>([&](par_item_buttons& b) { b.hspeed = wheel_flick(b.hspeed, dy - dx); });
}

void par_item_room::on_step() {
    const double previous = pos;
    const double px = engine().pointer().x;
    if (clicked) engine().each<par_item_buttons>([&](par_item_buttons& b) { b.hspeed = px - previous; });
    pos = px;
    level_step();
}

void par_item_room::dismiss_controls() {
    engine().each<par_item_buttons>([](par_item_buttons& b) {
        b.disappear = true;
        b.enable = false;
    });
}

}  // namespace sw
