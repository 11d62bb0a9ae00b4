#include "item_rooms.h"

#include <cmath>
#include <cstdio>
#include <deque>
#include <vector>

#include "../../engine/engine.h"
#include "../character/compositor.h"
#include "../game.h"
#include "../state/control.h"

namespace sw {

namespace {

// Every item button of every category, in the order of the category table.
std::vector<ItemRow> make_catalogue() {
    std::vector<ItemRow> v;
    for (const CategoryRow& cat : categories())
        for (const ItemCell& item : cat.items) {
            const std::string name = cat.item_name(item);
            v.push_back(ItemRow{name, "spr_btn_" + name.substr(std::string("obj_btn_").size()), cat.category,
                                cat.kind_of(item), item.price, item.a, item.b, item.c, item.row, item.col});
        }
    return v;
}

const std::vector<ItemRow>& catalogue() {
    static const std::vector<ItemRow> rows = make_catalogue();
    return rows;
}

class ItemButton final : public par_item_buttons {};

class ItemRoomController final : public par_item_room {
public:
    void on_room_start() override {
        if (auto* r = static_cast<const CategoryRow*>(type().row)) {
            category = r->category;
            init_ownership(game_of(*this), category, table);
        }
        par_item_room::on_room_start();
    }
};

struct Types {
    std::deque<ObjectType> parents, buttons, controllers;
};

const Types& types() {
    static const Types t = [] {
        Types out;
        for (const CategoryRow& c : categories()) {
            out.parents.push_back(ObjectType{c.button_parent, &par_item_buttons::static_type(), nullptr});
            out.controllers.push_back(
                ObjectType{c.room_controller, &par_item_room::static_type(), maker<ItemRoomController>(), &c});
        }
        for (const ItemRow& r : catalogue())
            out.buttons.push_back(ObjectType{r.name, &out.parents[size_t(r.category)], maker<ItemButton>(), &r});
        return out;
    }();
    return t;
}

// Item buttons stand in columns 150 px apart; a room of more than nine has three
// rows and scrolls, a smaller one fills three columns from the middle.
std::vector<Point> layout(int n) {
    std::vector<Point> out;
    const int rows = n > 9 ? 3 : (n + 2) / 3;
    const double top = n > 9 ? 230 : 410 - (rows - 1) * 90;
    for (int i = 0; i < n; ++i) {
        const int col = n > 9 ? i / 3 : i % 3, row = n > 9 ? i % 3 : i / 3;
        out.push_back({90 + col * 150.0, top + row * 180.0});
    }
    return out;
}

par_item_room* controller_of(const Instance& i) { return i.engine().first<par_item_room>(); }

void draw_price(Draw& d, Game& g, double price, double x, double y, double alpha) {
    char text[32];
    std::snprintf(text, sizeof text, "/%.0f", price);
    d.set_font(&g.font_diamond());
    d.set_colour(kWhite);
    d.set_alpha(alpha);
    d.set_halign(HAlign::Center);
    d.set_valign(VAlign::Top);
    d.text(x + 10, y, text);
    d.set_halign(HAlign::Left);
    d.set_alpha(1);
}

}  // namespace

const ObjectType* item_type(const std::string& name) {
    for (const ObjectType& t : types().buttons)
        if (t.name == name) return &t;
    for (const ObjectType& t : types().controllers)
        if (t.name == name) return &t;
    return nullptr;
}

void add_item_rooms(Engine& engine) {
    const Types& t = types();
    for (const CategoryRow& c : categories()) {
        RoomDef room{c.room, "", kBlack, {Placement{&t.controllers[size_t(c.category)], 0, 0, {}}}};
        std::vector<const ObjectType*> buttons;
        for (const ObjectType& b : t.buttons)
            if (static_cast<const ItemRow*>(b.row)->category == c.category) buttons.push_back(&b);
        const auto places = layout(int(buttons.size()));
        for (size_t i = 0; i < buttons.size(); ++i) room.instances.push_back(Placement{buttons[i], places[i].x, places[i].y, {}});
        engine.add_room(std::move(room));
    }
}

// --- the item room's controller -------------------------------------------------------

void par_item_room::on_room_start() {
    par_subroom::on_room_start();
    clicked = false;
    pos = 0;
    bool any = false;
    engine().each<par_item_buttons>([&](par_item_buttons& b) {
        left_button = any ? std::min(left_button, b.x) : b.x;
        right_button = any ? std::max(right_button, b.x) : b.x;
        any = true;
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

// --- item buttons ------------------------------------------------------------------------

void par_item_buttons::on_create() {
    item = static_cast<const ItemRow*>(type().row);
    enable = disappear = confirm = false;
    mouse_xx = mouse_yy = 0;
    alpha_max = 1;
    image_alpha = -2;
    image_xscale = 0;
    friction = 1;
    price = 0;
    if (!item) return;
    const CategoryRow& cat = category_row(item->category);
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
    if (par_item_room* room = controller_of(*this); room && room->table.owned(item->row, item->col)) price = 0;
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
    if (par_item_room* room = controller_of(*this)) {
        room->clicked = true;
        room->pos = engine().pointer().x;
    }
    mouse_xx = engine().pointer().x;
    mouse_yy = engine().pointer().y;
    alarm[0] = 16;
}

bool par_item_buttons::tap() const {
    const double dx = engine().pointer().x - mouse_xx, dy = engine().pointer().y - mouse_yy;
    return std::hypot(dx, dy) < 5 && alarm[0] > 0 && enable;
}

void par_item_buttons::record() {
    GameState& s = state_of(*this);
    if (category_row(item->category).worn()) {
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
    engine().each<par_item_buttons>([](par_item_buttons& other) {
        other.enable = false;
        other.disappear = true;
    });
    if (par_item_room* room = controller_of(*this)) room->enable = false;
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
    if (price <= 0) {
        record();
        choose();
    } else if (price <= s.coin) {
        // The key is read before the dialog freezes the room and its controller.
        par_item_room* room = controller_of(*this);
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
    if (confirm) engine().goto_room(target_room);
}

void par_item_buttons::on_draw() {
    if (par_item_room* room = controller_of(*this))
        x = std::clamp(x, xstart - (room->right_button - room->left_button), xstart);
    Draw& d = draw();
    if (price <= 0) {
        d.self(*this);
        return;
    }
    d.sprite_ext(sprite_index, 0, x, y, image_xscale, image_yscale, 0, kGreyed, image_alpha / 2);
    draw_price(d, game_of(*this), price, x, y, image_alpha);
}

// --- the purchase dialogs ---------------------------------------------------------------

namespace {

// Both purchase dialogs freeze the room the same way and draw the same picture.
void freeze_item_room(par_pause& dialog) {
    Engine& e = dialog.engine();
    dialog.back_closes = true;
    e.each<par_item_buttons>([&](par_item_buttons& b) {
        dialog.snapshot.push_back(SnapshotEntry{b.sprite_index, b.x, b.y, b.image_alpha, b.image_xscale, b.image_yscale, b.price});
    });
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

void obj_buy_unsaved::on_draw() { draw_item_room_still(*this, kMessage); }

void obj_buy_yes::on_released() {
    auto* dialog = engine().first<obj_buy>();
    if (!dialog) return;
    Game& g = game_of(*this);
    GameState& s = g.state();
    // The diamonds go only once the item is stored as owned: a purchase the file did
    // not take would offer the item for sale again after the restart.
    const double balance = s.coin - dialog->item_price;
    if (!save_purchase(g, dialog->item_section, dialog->item_key, balance)) {
        close(engine());
        engine().create<obj_buy_unsaved>(0, 0);
        return;
    }
    s.coin = balance;
    engine().audio().play("snd_buy");
    engine().room_restart();
}

void obj_buy_no::on_released() {
    close(engine());
    engine().audio().play("snd_confirm");
}

void obj_buy_ok::on_released() {
    close(engine());
    engine().audio().play("snd_confirm");
}

}  // namespace sw
