/*
 * Opening a purchase dialog copies the look of each item button into a snapshot and deactivates
 * the live room, and the dialog then draws the room from that snapshot beneath its message. A yes
 * stores the purchase first, and only then lowers the coins and restarts the room. If the store
 * fails, the unsaved notice takes the dialog's place, while the no and OK buttons simply dismiss.
 */
#include "purchase.h"

#include <cstdio>

#include "../../engine/engine.h"
#include "../character/compositor.h"
#include "../game.h"
#include "../state/control.h"
#include "item_buttons.h"
#include "item_room.h"

namespace sw {

namespace {

// Both purchase dialogs freeze the room the same way and draw the same picture.
void freeze_item_room(par_pause& dialog) {
    Engine& e = dialog.engine();
    dialog.back_closes = true;
    e.each<par_item_buttons>([&](par_item_buttons& b) {
        dialog.snapshot.push_back(SnapshotEntry{b.sprite_index, b.x, b.y, b.image_alpha, b.image_xscale, b.image_yscale, b.price});
    });
    // Ends a drag in progress. Were clicked left true, the controller's next step after the dialog
    // would go on moving the row with the pointer.
    if (par_item_room* room = e.first<par_item_room>()) room->clicked = false;
    e.deactivate(par_item_room::static_type());
    e.deactivate(par_item_buttons::static_type());
}

void draw_item_room_still(const par_pause& dialog, const std::string& message) {
    Game& g = game_of(dialog);
    Draw& d = dialog.draw();
    main_draw(g);
    d.rect(0, 0, kRoomWidth, kRoomHeight, kBlack, 0.8);
    d.rect(0, 60, kRoomWidth, 760, kPanelBlue, 0.85);
    d.rect(0, 60, kRoomWidth, 64, kWhite, 1);
    d.rect(0, 756, kRoomWidth, 760, kWhite, 1);
    for (const SnapshotEntry& e : dialog.snapshot) {
        if (e.price <= 0) {
            d.sprite_ext(e.sprite, 0, e.x, e.y, e.xscale, e.yscale, 0, kWhite, e.alpha);
        } else {
            // A priced item is greyed at half its alpha, so 1 becomes 0.5, while its price goes on
            // top at full strength.
            d.sprite_ext(e.sprite, 0, e.x, e.y, e.xscale, e.yscale, 0, kGreyed, e.alpha / 2);
            draw_price(d, g, e.price, e.x, e.y, 1);
        }
    }
    interface_draw(g);
    dialog.draw_veil();
    dialog.draw_message(message);
}

}  // namespace

void obj_buy::on_create() {
    freeze_item_room(*this);
    // These are reset at creation, so the price, section and key have to be filled in after the
    // dialog exists.
    item_price = 0;
    item_section.clear();
    item_key.clear();
    engine().create<obj_buy_yes>(kYesX, kButtonY);
    engine().create<obj_buy_no>(kNoX, kButtonY);
}

void obj_buy::on_draw() {
    char message[96];
    std::snprintf(message, sizeof message, "Do you want to buy this item# for %.0f diamonds?", item_price);
    draw_item_room_still(*this, message);
}

void obj_buy_failed::on_create() {
    freeze_item_room(*this);
    engine().create<obj_buy_ok>(kOkX, kButtonY);
}

void obj_buy_failed::on_draw() {
    draw_item_room_still(*this, "Sorry, you don't have enough#Diamonds to afford this purchase.");
}

void obj_buy_unsaved::on_create() {
    freeze_item_room(*this);
    engine().create<obj_buy_ok>(kOkX, kButtonY);
}

void obj_buy_unsaved::on_draw() { draw_item_room_still(*this, message); }

void obj_buy_yes::on_released() {
    auto* dialog = engine().first<obj_buy>();
    if (!dialog) return;
    Game& g = game_of(*this);
    GameState& s = g.state();
    // The diamonds go only once the item is stored as owned: a purchase the file did
    // not take would offer the item for sale again after the restart.
    const double balance = s.coin - dialog->item_price;
    // The new balance goes to the save while s.coin still holds the old one, so a failure leaves
    // the coins in memory untouched. With 500 coins and a price of 120, 380 is stored.
    if (!save_purchase(g, dialog->item_section, dialog->item_key, balance)) {
        // The buy dialog closes first, because the notice takes a snapshot of the buttons for
        // itself.
        close(engine());
        engine().create<obj_buy_unsaved>(0, 0);
        return;
    }
    s.coin = balance;
    engine().audio().play("snd_buy");
    // Starting the room again runs init_ownership afresh, which brings the new item into the
    // table.
    engine().room_restart();
}

void obj_buy_no::on_released() { dismiss(); }

void obj_buy_ok::on_released() { dismiss(); }

}  // namespace sw
