/*
 * Runs the title screen as a chain: the wordmark follows its path, the path's end creates the two
 * buttons, and a press on the start button begins a fade that ends in the promotion room. The
 * sparks run apart from this chain, each restarting its own path whenever it has left the top of
 * the screen.
 */
#include "title.h"

#include <algorithm>

#include "../character/compositor.h"
#include "../game.h"
#include "menus.h"
#include "paths.h"
#include "silkward/settings.h"

namespace sw {

void obj_title::on_create() {
    set_sprite("spr_title");
    // Starting below zero delays the fade: at 0.025 a step, alpha reaches 0 after 40 steps and 1
    // after 80.
    alpha = -1;
    wiggle = 0;
    toggle_wiggle = false;
    image_speed = 0;
    path_start(path_title(), 6, PathEnd::Stop, false);
}

void obj_title::on_step() {
    alpha = std::min(1.0, alpha + 0.025);
    if (!toggle_wiggle) {
        // The offset swings between 5 and -10 in halves. A step that turns the direction moves
        // nothing, so a full swing down and up takes 30 + 1 + 30 + 1 = 62 steps.
        if (wiggle < 5 - kEpsilon) wiggle += 0.5;
        else toggle_wiggle = true;
    } else {
        if (wiggle > -10 + kEpsilon) wiggle -= 0.5;
        else toggle_wiggle = false;
    }
}

void obj_title::on_path_end() {
    engine().create<obj_menu_start>(240, 500);
    engine().create<obj_more_games>(0, 800);
}

void obj_title::on_draw() {
    Draw& d = draw();
    // Image 0 takes the instance's own transform, while image 1 is drawn unscaled with its own
    // offset and alpha.
    d.sprite_ext(sprite_index, 0, x, y, image_xscale, image_yscale, image_angle, image_blend, 1);
    d.sprite_ext(sprite_index, 1, x, y + wiggle, 1, 1, 0, kWhite, alpha);
}

// The promotion follows the start button, and the main menu the promotion, which a
// player may skip at once; the art of both is made ready while the title stands.
void obj_menu_start::on_create() {
    set_sprite("spr_menu_start");
    for (const char* s : {"bg_ads", "spr_adsbig", "spr_skipads"}) engine().prefetch(engine().sprite(s));
    main_menu_prefetch(game_of(*this));
    disappear = false;
    image_alpha = 0;
    image_xscale = 0;
}

void obj_menu_start::on_step() {
    if (!disappear) {
        image_alpha = std::min(1.0, image_alpha + 0.1);
        image_xscale = std::min(1.0, image_xscale + 0.1);
        return;
    }
    // From full opacity the fade lasts 20 steps, in which the width grows from 1 to 5; only then
    // does the room change.
    image_alpha -= 0.05;
    image_xscale += 0.2;
    image_yscale += 0.2;
    if (image_alpha <= kEpsilon) engine().goto_room("room_ads");
}

void obj_menu_start::on_pressed() {
    // Presses during the unfolding or the fade are dropped, so the sound plays once and the fade
    // cannot restart.
    if (disappear || !near(image_alpha, 1)) return;
    engine().audio().play("snd_confirm");
    disappear = true;
}

void obj_more_games::on_create() {
    set_sprite("spr_more_games");
    image_alpha = 0;
    image_xscale = 0;
}

void obj_more_games::on_step() {
    image_alpha = std::min(1.0, image_alpha + 0.1);
    image_xscale = std::min(1.0, image_xscale + 0.1);
}

void obj_more_games::on_pressed() { game_of(*this).platform().links->open(settings::kStorePublisherSearch); }

void par_particle::start_path() {
    path_start(path(), base_speed() + engine().random().real(1.0), PathEnd::Continue, true);
}

void par_particle::on_create() {
    start_path();
    image_alpha = 0.5 + engine().random().real(0.5);
    // A random place along the path, set once the path has started, keeps the sparks from moving
    // in step.
    set_path_position(engine().random().real(1.0));
}

void par_particle::on_step() {
    const SpriteInfo* info = engine().assets().get(sprite_index);
    const double h = info ? info->height : 0;
    if (y < -h) {
        // The old run ends before the spark is moved, and the new one starts from the new place
        // with a fresh random speed.
        path_end();
        y = kRoomHeight + h;
        x = engine().random().real(kRoomWidth);
        start_path();
    }
}

void par_particle::on_draw() {
    Draw& d = draw();
    d.set_blend(Blend::Add);
    d.self(*this);
    // The blend mode belongs to the shared drawing state, so it is put back for whatever is drawn
    // next.
    d.set_blend(Blend::Normal);
}

const Path& obj_particle_big::path() const { return path_particle_big(); }
void obj_particle_big::on_create() {
    set_sprite("spr_particle_big");
    par_particle::on_create();
}

const Path& obj_particle_small::path() const { return path_particle_small(); }
void obj_particle_small::on_create() {
    set_sprite("spr_particle_small");
    par_particle::on_create();
}

}  // namespace sw
