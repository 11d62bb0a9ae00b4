/*
 * Runs the finish screen around one controller, whose level climbs from 0 to 100 on entry and
 * falls back to 0 before the room changes. The share, save and reset tabs copy that level to place
 * themselves, while the confirm button fades on its own and tells the controller which way to
 * leave. Save and share work in two stages: the press hides the buttons and sets an alarm, and the
 * alarm takes the picture and shows them again. The dialogs keep a copy of the level and a
 * snapshot of the buttons, so they can redraw the screen while it is frozen.
 */
#include "finish.h"

#include <algorithm>
#include <cstdio>

#include "../../engine/engine.h"
#include "../../platform/clock.h"
#include "../../platform/ini.h"
#include "../character/compositor.h"
#include "../game.h"
#include "confirm_button.h"
#include "../state/control.h"
#include "silkward/settings.h"

namespace sw {

namespace {

obj_room_finish* finish_room(const Instance& i) { return i.engine().first<obj_room_finish>(); }

void show_buttons(Engine& e, bool shown) {
    e.each<par_finish_buttons>([&](par_finish_buttons& b) { b.visible = shown; });
}

void disable_buttons(Engine& e) {
    e.each<par_finish_buttons>([](par_finish_buttons& b) { b.enable = false; });
}

// Share and save picture the design without the buttons: a press hides them, and
// the tab's alarm takes the picture once a frame has been drawn without them.
void press_picture_tab(par_finish_tab& tab) {
    // The visible test also turns away a press that comes while the buttons are hidden for a
    // picture already under way.
    if (!tab.enable || !tab.visible) return;
    tab.engine().audio().play("snd_confirm");
    show_buttons(tab.engine(), false);
    tab.alarm[0] = 1;
}

// The watermarks and the diamond display sliding away, at a level.
void draw_finish_layer(Game& g, double level) {
    Engine& e = g.engine();
    Draw& d = e.draw();
    d.sprite_ext(e.sprite("spr_watermark"), 0, 5, 5, 1, 1, 0, kWhite, level / 100);
    d.sprite_ext(e.sprite("spr_watermark_link"), 0, 0, 800, 1, 1, 0, kWhite, level / 100);
    d.set_alpha(1);
    // The offset grows with the level: 0 at level 0, -120 at 50 and -240 at 100, so the display
    // leaves as the watermarks fade in.
    interface_draw_at(g, -2.4 * level);
}

}  // namespace

void save_screenshot(Game& g) {
    Platform& p = g.platform();
    Engine& e = g.engine();
    // The folder is looked for again below instead of relying on the result of create. Without a
    // usable card, saved stays empty and the failure dialog follows.
    if (!p.sdcard->exists(kScreenshotFolder)) p.sdcard->create(kScreenshotFolder);
    std::string saved;
    // The saved dialog only follows a picture that is really there.
    if (p.sdcard->exists(kScreenshotFolder)) saved = store_design(g, design_file_name(p.clock->now()));
    // The scan gets the name store_design returned, which may carry a number such as "-2", not the
    // name that was asked for.
    if (!saved.empty()) p.media->scan(saved);
    // The buttons come back before the dialog is created, because the dialog takes its snapshot of
    // them and then deactivates them.
    show_buttons(e, true);
    if (!saved.empty()) e.create<obj_pause_save>(0, 0);
    else e.create<obj_pause_save_fail>(0, 0);
}

void share_screenshot(Game& g) {
    Platform& p = g.platform();
    const std::string path = p.app_storage + "/myhijab.png";
    // An older picture left under the name must not go out in place of this one.
    if (!capture(g, path)) {
        g.debug("could not write the shared image " + path);
        std::remove(path.c_str());
    }
    p.share->share("Let's play and be a hijab and abaya designer!", settings::kStoreShareLink, path);
}

void obj_room_finish::on_create() {
    disappear = Leaving::Staying;
    enable = false;
    effect = 0;
}

void obj_room_finish::on_room_start() { engine().set_background(backdrop_sprite(state_of(*this).outfit.backdrop)); }

void obj_room_finish::on_step() {
    // Steps of 5 fill the level in 20 frames. The confirm button enables itself sooner, after
    // about 11 frames, so leaving can begin with the level near 55 and falls from there. Both
    // leaving branches need a level above 0, so each acts once, on the step that reaches 0.
    if (effect < 100 && disappear == Leaving::Staying) {
        effect = std::min(effect + 5, 100.0);
        if (near(effect, 100)) enable = true;
    }
    if (effect > 0 && disappear == Leaving::ByConfirm) {
        effect = std::max(effect - 5, 0.0);
        if (near(effect, 0)) {
            // The outfit is stored only once the level has run out. A dialog created here copies
            // level 0, so it draws the watermarks fully transparent and the diamond display at
            // offset 0.
            if (save_dressup(game_of(*this))) engine().goto_room("room_menu");
            else engine().create<obj_pause_design_unsaved>(0, 0);
        }
    }
    if (effect > 0 && disappear == Leaving::ByBack) {
        effect = std::max(effect - 5, 0.0);
        if (near(effect, 0)) engine().goto_room("room_dressup_main");
    }
}

void obj_room_finish::on_back() {
    if (!enable) return;
    disappear = Leaving::ByBack;
    enable = false;
    // Its confirm flag stays false, so the button shrinks away instead of growing as it does when
    // pressed.
    if (auto* c = engine().first<obj_confirm_finish>()) c->disappear = true;
    engine().audio().play("snd_back");
    disable_buttons(engine());
}

void obj_room_finish::on_draw() {
    Game& g = game_of(*this);
    main_draw(g);
    draw_finish_layer(g, effect);
}

void par_finish_tab::on_create() {
    enable = false;
    if (auto* room = finish_room(*this)) effect = room->effect;
}

void par_finish_tab::on_step() {
    if (auto* room = finish_room(*this)) effect = room->effect;
    // The tab sits at -150 at level 0, at -75 at level 50 and at 0 at level 100. As the level also
    // falls on leaving, the same line slides it out again.
    x = 1.5 * effect - 150;
    if (near(effect, 100)) enable = true;
}

void obj_fbtn_share::on_create() {
    par_finish_tab::on_create();
    set_sprite("spr_fbtn_share");
}

void obj_fbtn_share::on_pressed() { press_picture_tab(*this); }

void obj_fbtn_share::on_alarm(int index) {
    if (index != 0) return;
    share_screenshot(game_of(*this));
    // No dialog follows a share, so the buttons are shown here; for a save, save_screenshot does
    // it.
    show_buttons(engine(), true);
}

void obj_fbtn_save::on_create() {
    par_finish_tab::on_create();
    set_sprite("spr_fbtn_save");
}

void obj_fbtn_save::on_pressed() { press_picture_tab(*this); }

void obj_fbtn_save::on_alarm(int index) {
    if (index == 0) save_screenshot(game_of(*this));
}

void obj_fbtn_reset::on_create() {
    par_finish_tab::on_create();
    set_sprite("spr_fbtn_reset");
}

void obj_fbtn_reset::on_pressed() {
    if (!enable || !visible) return;
    engine().audio().play("snd_confirm");
    engine().create<obj_pause_reset>(0, 0);
}

void obj_confirm_finish::on_create() {
    set_sprite("spr_confirm_finish");
    disappear = enable = confirm = false;
    image_alpha = 0;
    image_xscale = image_yscale = 0;
}

void obj_confirm_finish::on_step() {
    if (!disappear) confirm_appear(*this, enable);
    else confirm_leave(*this, confirm);
}

void obj_confirm_finish::on_pressed() {
    if (!enable || !visible) return;
    // Clearing enable alone would not hold: while disappear is false, on_step keeps calling
    // confirm_appear, which enables the button again at full size.
    disappear = true;
    confirm = true;
    engine().audio().play("snd_confirm");
    if (auto* room = finish_room(*this)) {
        // This shuts off the back key, so on_back cannot replace ByConfirm with ByBack while the
        // level runs down.
        room->enable = false;
        room->disappear = obj_room_finish::Leaving::ByConfirm;
    }
    disable_buttons(engine());
}

void par_finish_dialog::on_create() {
    back_closes = true;
    // The snapshot and the level are taken while the buttons and the controller are still active;
    // the deactivations must stay last.
    take_snapshot<par_finish_buttons>();
    if (auto* room = finish_room(*this)) level = room->effect;
    engine().deactivate(obj_room_finish::static_type());
    engine().deactivate(par_finish_buttons::static_type());
}

void par_finish_dialog::on_draw() {
    Game& g = game_of(*this);
    main_draw(g);
    draw_snapshot();
    draw_finish_layer(g, level);
    draw_veil();
    draw_message(message());
}

void obj_pause_reset::on_create() {
    par_finish_dialog::on_create();
    // Yes shows the default look at once: its art is made ready while the player reads.
    main_prefetch(game_of(*this), Outfit{});
    engine().create<obj_pause_reset_yes>(kYesX, kButtonY);
    engine().create<obj_pause_reset_no>(kNoX, kButtonY);
}

void obj_pause_save::on_create() {
    par_finish_dialog::on_create();
    engine().create<obj_pause_save_ok>(kOkX, kButtonY);
}

void obj_pause_save_fail::on_create() {
    par_finish_dialog::on_create();
    engine().create<obj_pause_save_ok>(kOkX, kButtonY);
}

void obj_pause_design_unsaved::on_create() {
    par_finish_dialog::on_create();
    // This has to follow the base on_create, which sets it to true. The controller behind this
    // dialog stands at level 0 and ByConfirm, where its on_step does nothing more, so merely
    // closing the dialog would leave the player on a dead screen.
    back_closes = false;
    engine().create<obj_pause_design_unsaved_ok>(kOkX, kButtonY);
}

// The design stays in memory, so the player can confirm it again later.
void obj_pause_design_unsaved_ok::on_pressed() {
    close(engine());
    engine().audio().play("snd_confirm");
    engine().goto_room("room_menu");
}

void obj_pause_reset_yes::on_pressed() {
    reset_dressup(game_of(*this));
    engine().audio().play("snd_confirm");
    close(engine());
}

void obj_pause_reset_no::on_pressed() { dismiss(); }

void obj_pause_save_ok::on_pressed() { dismiss(); }

}  // namespace sw
