/*
 * Draws a dialog over the still pictures of the controls it covers, and closes the whole layer at
 * once; a snapshot must be taken before those controls are deactivated, since it sees only active
 * instances.
 */
#include "dialog.h"

#include "../../engine/engine.h"
#include "../game.h"

namespace sw {

void par_pause::take_snapshot(const ObjectType& type) {
    engine().each(type, [&](Instance& i) {
        snapshot.push_back(SnapshotEntry{i.sprite_index, i.x, i.y, i.image_alpha, i.image_xscale, i.image_yscale, 0});
    });
}

void par_pause::draw_snapshot() const {
    Draw& d = draw();
    for (const SnapshotEntry& e : snapshot) d.sprite_ext(e.sprite, 0, e.x, e.y, e.xscale, e.yscale, 0, kWhite, e.alpha);
}

void par_pause::draw_veil() const {
    Draw& d = draw();
    // The veils multiply: 0.4 of the room's light is left outside the band, 0.4 * 0.4 = 0.16
    // inside it.
    d.rect(0, 0, kRoomWidth, kRoomHeight, kBlack, 0.6);
    d.rect(0, 200, kRoomWidth, 500, kBlack, 0.6);
}

void par_pause::draw_message(const std::string& text) const {
    Draw& d = draw();
    d.set_font(&game_of(*this).font_text());
    d.set_colour(kWhite);
    d.set_alpha(1);
    d.set_halign(HAlign::Center);
    d.set_valign(VAlign::Top);
    d.text(240, 250, text);
    d.set_halign(HAlign::Left);
}

void par_pause::close(Engine& engine) {
    engine.activate_all();
    engine.each<par_pause>([](par_pause& p) { p.destroy(); });
}

void par_pause::on_back() {
    if (back_closes) close(engine());
}

void par_pause::dismiss() {
    // Taken first, because close destroys this dialog too.
    Engine& e = engine();
    close(e);
    e.audio().play("snd_confirm");
}

void obj_pause_no::on_pressed() { dismiss(); }

}  // namespace sw
