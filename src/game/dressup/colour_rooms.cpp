/*
 * Builds and runs one colour room for each worn garment category, where two colour slots are
 * edited on a preview. The room controller holds both slots as separate red, green and blue
 * numbers, and selected_color says which one is being edited. The ring, the box and the sliders
 * write to that slot while held; the circles, the sliders' labels and the preview read the slots
 * back as they step or draw. The outfit keeps its old colours until commit() writes the slots into
 * it. The controls share one fade, which also decides when they accept input.
 */
#include "colour_rooms.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <vector>

#include "../../engine/colour.h"
#include "../../engine/engine.h"
#include "../character/compositor.h"
#include "../game.h"

namespace sw {

namespace {

// Where the controls stand.
constexpr double kCircleY = 130, kSelectorY = 196, kSlot1X = 320, kSlot2X = 424;
constexpr double kRingX = 130, kBoxX = 350, kEditorY = 510;
// At 720 a slider's bar would cover x 520 to 920, wholly outside the 480-pixel room.
constexpr double kSliderX = 240, kSliderHiddenX = 720, kSliderY[3] = {420, 520, 620};
constexpr double kToggleX = 240, kToggleY = 705, kConfirmX = 400, kConfirmY = 705;

// A slider's bar covers pointer x 40..440, both ends included, while it stands at
// kSliderX; 440 gives 255, and the next pixel would give 256.
constexpr double kBarLeft = 40, kBarRight = 440;
const char* const kSliderSprites[3] = {"spr_colorR", "spr_colorG", "spr_colorB"};
std::string bar_mask_name(const char* sprite) { return std::string(sprite) + "_bar"; }

// The sliders' pictures box the bar's 400 pixels, x 40 to 439, so each slider takes
// the pointer through a box of its own: the bar's height, and its width from
// kBarLeft to one pixel past kBarRight.
void add_bar_masks(Assets& assets) {
    for (const char* name : kSliderSprites) {
        const SpriteInfo* art = assets.get(assets.find(name));
        if (!art || art->bbox.empty()) continue;
        SpriteInfo mask;
        mask.name = bar_mask_name(name);
        mask.width = art->width;
        mask.height = art->height;
        mask.origin_x = art->origin_x;
        mask.origin_y = art->origin_y;
        // Box edges are measured from the canvas corner, hence the origin. The left edge is
        // origin_x - 200 and the right edge origin_x + 201, so a slider standing at x = 240 takes
        // the pointer from 40 through 440.
        mask.bbox = {art->origin_x + kBarLeft - kSliderX, art->bbox.top, art->origin_x + kBarRight + 1 - kSliderX,
                     art->bbox.bottom};
        assets.add(std::move(mask));
    }
}

// The hue ring's coloured band: between these radii about the centre of
// spr_color_ring's canvas, inside its white rims (the art generator draws the band
// with the same two radii). Only there does the screen show a hue.
constexpr double kRingInner = 58, kRingOuter = 108;

class ColourRoomController final : public par_colour_room {};
class ColourConfirm final : public par_colour_confirm {};

struct Types {
    std::deque<ObjectType> controllers, confirms;
};

const Types& types() {
    // Room placements keep pointers to these types, so they live in a static that is built once
    // and never changed afterwards.
    static const Types t = [] {
        Types out;
        std::vector<const CategoryRow*> worn;
        for (const CategoryRow& r : categories())
            if (r.worn()) worn.push_back(&r);
        out.controllers = row_types<ColourRoomController, par_colour_room>(
            worn, [](const CategoryRow* r) { return r->colour_controller; });
        out.confirms =
            row_types<ColourConfirm, par_colour_confirm>(worn, [](const CategoryRow* r) { return r->colour_confirm; });
        return out;
    }();
    return t;
}

}  // namespace

// The bar masks are added first because each slider looks its mask up by name when it is created.
// The controller and confirm at index i must belong to the same category, which holds because both
// lists are built from the same rows in the same order. The row stored in the controller's type
// names the room here and later tells the controller its garment.
void add_colour_rooms(Engine& engine) {
    add_bar_masks(engine.assets());
    const Types& t = types();
    for (size_t i = 0; i < t.controllers.size(); ++i) {
        RoomDef room{static_cast<const CategoryRow*>(t.controllers[i].row)->colour_room, "", kBlack, {}};
        auto put = [&](const ObjectType& type, double x, double y) { room.instances.push_back(Placement{&type, x, y, {}}); };
        put(t.controllers[i], 0, 0);
        put(obj_color_circle1::static_type(), kSlot1X, kCircleY);
        put(obj_color_circle2::static_type(), kSlot2X, kCircleY);
        put(obj_color1::static_type(), kSlot1X, kSelectorY);
        put(obj_color2::static_type(), kSlot2X, kSelectorY);
        put(obj_color_ring::static_type(), kRingX, kEditorY);
        put(obj_color_box::static_type(), kBoxX, kEditorY);
        put(obj_colorR::static_type(), kSliderHiddenX, kSliderY[0]);
        put(obj_colorG::static_type(), kSliderHiddenX, kSliderY[1]);
        put(obj_colorB::static_type(), kSliderHiddenX, kSliderY[2]);
        put(obj_btnRGB::static_type(), kToggleX, kToggleY);
        put(t.confirms[i], kConfirmX, kConfirmY);
        engine.add_room(std::move(room));
    }
}

void par_colour_room::on_room_start() {
    par_subroom::on_room_start();
    // The ring and the box pick the colour under the finger from the screen.
    engine().renderer().will_read_screen();
    if (auto* r = static_cast<const CategoryRow*>(type().row)) garment = r->category;
    // Editing starts from the colours now worn, while the preview takes its shape from the pending
    // pick. The conversion brings any stored number into 24 bits, so each channel starts as a
    // whole number in 0..255.
    const GarmentSlot& worn = state_of(*this).outfit[garment];
    const Colour c1 = colour_from_number(worn.c1);
    const Colour c2 = colour_from_number(worn.c2);
    r1 = colour_red(c1); g1 = colour_green(c1); b1 = colour_blue(c1);
    r2 = colour_red(c2); g2 = colour_green(c2); b2 = colour_blue(c2);
    selected_color = 1;
}

const char* par_colour_room::back_room() const { return category_row(garment).room; }

Colour par_colour_room::slot_colour(int slot) const {
    // make_colour keeps only the low 8 bits of a channel, so 256 would wrap round to 0; the
    // setters have to stay within 0..255.
    return slot == 1 ? make_colour(int(r1), int(g1), int(b1)) : make_colour(int(r2), int(g2), int(b2));
}

void par_colour_room::set_slot(int slot, Colour c) {
    (slot == 1 ? r1 : r2) = colour_red(c);
    (slot == 1 ? g1 : g2) = colour_green(c);
    (slot == 1 ? b1 : b2) = colour_blue(c);
}

// Makes the pending pick and both edited colours the worn ones. The cast assigns only the
// GarmentPick part of the slot, so c1 and c2 keep their old values until they are set below. For
// example, red 55, green 142 and blue 205 are stored as 55 + 36352 + 13434880 = 13471287.
void par_colour_room::commit() {
    GameState& s = state_of(*this);
    GarmentSlot& worn = s.outfit[garment];
    static_cast<GarmentPick&>(worn) = s.pending[garment];
    // Colour values: red + 256 * green + 65536 * blue, from the slots' whole numbers.
    worn.c1 = r1 + 256 * g1 + 65536 * b1;
    worn.c2 = r2 + 256 * g2 + 65536 * b2;
}

// Input stops at once while the fade still runs. The step code cannot switch a control back on,
// because it sets enable only while disappear is false.
void par_colour_room::dismiss_controls() {
    engine().each<par_color_buttons>([](par_color_buttons& b) {
        b.disappear = true;
        b.enable = false;
    });
    // The confirm leaves with the rest, shrinking, so it cannot commit on the way out.
    engine().each<par_colour_confirm>([](par_colour_confirm& c) {
        c.disappear = true;
        c.enable = false;
    });
}

void par_colour_room::draw_content() {
    const CategoryRow& r = category_row(garment);
    const GarmentPick& p = state_of(*this).pending[garment];
    // The preview borrows the first circle's alpha so that it fades in and out with the controls;
    // with no circle it gets alpha 0.
    Instance* circle = engine().first<obj_color_circle1>();
    const double alpha = circle ? circle->image_alpha : 0;
    Draw& d = draw();
    garment_layers(r, p, [&](const char* sprite, int frame, bool b_layer) {
        d.sprite_ext(engine().sprite(sprite), frame, r.preview_x, r.preview_y, r.preview_scale, r.preview_scale, 0,
                     slot_colour(b_layer ? 2 : 1), alpha);
    });
}

par_colour_room* par_color_buttons::room() const { return engine().first<par_colour_room>(); }

void par_color_buttons::on_create() {
    enable = false;
    disappear = false;
    // Starting at -2 delays the fade: at 0.1 a step the control stays invisible for about 20 steps
    // and reaches full alpha after about 30. The horizontal scale is full after about 10, before
    // anything shows.
    image_alpha = -2;
    image_xscale = 0;
    alpha_max = 1;
}

void par_color_buttons::on_step() {
    if (!disappear) {
        image_alpha = std::min(image_alpha + 0.1, alpha_max);
        image_xscale = std::min(image_xscale + 0.1, 1.0);
        // Repeated steps of 0.1 may end a hair under the limit, so an exact comparison could miss
        // it for a step. Once set, enable stays on until the controls are dismissed.
        if (near(image_alpha, alpha_max)) enable = true;
    } else {
        image_alpha -= 0.1;
    }
}

// Takes over the input and fade flags and the alpha limit when the source is one of these controls
// too; from any other instance it takes nothing.
void par_color_buttons::adopt(const Instance& from) {
    if (auto* f = dynamic_cast<const par_color_buttons*>(&from)) {
        enable = f->enable;
        disappear = f->disappear;
        alpha_max = f->alpha_max;
    }
}

void par_color_circle::on_create() {
    par_color_buttons::on_create();
    set_sprite("spr_color_circle");
}

void par_color_circle::on_step() {
    par_color_buttons::on_step();
    if (par_colour_room* r = room()) image_blend = r->slot_colour(slot());
}

void par_color_circle::on_released() {
    par_colour_room* r = room();
    if (!r) return;
    bool selector_enabled = false;
    // A circle asks the selector of its own slot whether input is open, not its own enable flag.
    // Dismissing the controls clears the selector's flag, which stops the circle as well.
    engine().each<par_color_selector>([&](par_color_selector& s) {
        if (s.slot() == slot() && s.enable) selector_enabled = true;
    });
    if (selector_enabled) r->selected_color = slot();
}

void par_color_circle::on_draw() {
    Draw& d = draw();
    // Only the tinted fill follows the growing scale; frame 1 is drawn over it untinted and at
    // full size.
    d.sprite_ext(sprite_index, 0, x, y, image_xscale, image_yscale, 0, image_blend, image_alpha);
    d.sprite_ext(sprite_index, 1, x, y, 1, 1, 0, kWhite, image_alpha);
}

void par_color_selector::on_step() {
    par_color_buttons::on_step();
    // The limit is set after the shared step, so it takes effect on the next one. A selector that
    // loses the choice then drops to 0.5 at once, while one that gains it climbs by 0.1 a step.
    if (par_colour_room* r = room()) alpha_max = r->selected_color == slot() ? 1 : 0.5;
}

void par_color_selector::on_released() {
    if (!enable) return;
    if (par_colour_room* r = room()) r->selected_color = slot();
}

void obj_color1::on_create() {
    par_color_buttons::on_create();
    set_sprite("spr_color1");
}

void obj_color2::on_create() {
    par_color_buttons::on_create();
    set_sprite("spr_color2");
}

namespace {

// The editor shows either the sliders or the ring and the box; the others wait
// off screen, where no finger reaches them.
void show_editor(Engine& e, bool sliders) {
    // xstart means opposite things here: the sliders are placed off screen, so it hides them,
    // while the ring and the box are placed on screen, so it brings them back. Hidden sliders are
    // also made invisible, which their held handler checks.
    e.each<par_color_slider>([&](par_color_slider& s) {
        s.visible = sliders;
        s.x = sliders ? kSliderX : s.xstart;
    });
    e.each<obj_color_ring>([&](obj_color_ring& r) { r.x = sliders ? -480 : r.xstart; });
    e.each<obj_color_box>([&](obj_color_box& b) { b.x = sliders ? -480 : b.xstart; });
}

}  // namespace

void obj_btnRGB::on_create() {
    par_color_buttons::on_create();
    set_sprite("spr_btnRGB");
}

// The button's type tells which editor a press will open: this one opens the sliders and becomes
// the button that leads back to the ring and the box. After the change, work goes on through the
// returned pointer rather than this.
void obj_btnRGB::on_released() {
    if (!enable) return;
    show_editor(engine(), true);
    Instance* now = engine().change_type(this, obj_btnHSV::static_type());
    now->set_sprite("spr_btnHSV");
}

void obj_btnHSV::on_create() {
    par_color_buttons::on_create();
    set_sprite("spr_btnHSV");
}

void obj_btnHSV::on_released() {
    if (!enable) return;
    show_editor(engine(), false);
    Instance* now = engine().change_type(this, obj_btnRGB::static_type());
    now->set_sprite("spr_btnRGB");
}

void obj_color_ring::on_create() {
    par_color_buttons::on_create();
    set_sprite("spr_color_ring");
    hue = make_colour(255, 55, 55);
}

// The ring changes only the hue of the selected slot; its saturation and value stay.
void obj_color_ring::on_held() {
    par_colour_room* r = room();
    if (!r || !enable || !on_band(engine().pointer().x, engine().pointer().y)) return;
    // The pixel comes from the last drawn screen image, so the pick is what the player saw. If it
    // cannot be read, the hue and the slot both stay as they were.
    const auto picked = engine().renderer().screen_pixel(int(engine().pointer().x), int(engine().pointer().y));
    if (!picked) return;
    hue = *picked;
    const int slot = r->selected_color;
    // A slot with saturation 0 stays the same grey after a pick, although the box still takes on
    // the new hue.
    const Hsv was = colour_to_hsv(r->slot_colour(slot));
    r->set_slot(slot, hsv_to_colour(colour_to_hsv(hue).h, was.s, was.v));
}

// Whether the screen pixel under the pointer belongs to the band: its centre lies
// between the two radii, scaled with the ring. The hole and the corners of the
// ring's box show the panel, which is no colour the player means to pick.
bool obj_color_ring::on_band(double px, double py) const {
    const SpriteInfo* art = engine().assets().get(sprite_index);
    // The ring starts with a horizontal scale of 0, and the distances below are divided by the
    // scale.
    if (!art || image_xscale == 0 || image_yscale == 0) return false;
    const double cx = x + (art->width / 2.0 - art->origin_x) * image_xscale;
    const double cy = y + (art->height / 2.0 - art->origin_y) * image_yscale;
    // Adding 0.5 measures from the pixel's centre, and dividing by the scale turns the distance
    // into the art's own pixels, the unit of the two radii. For a ring centred on (130, 510) at
    // scale 1, a pointer at (210, 510) gives dx = 80.5 and dy = 0.5, which is on the band; one at
    // (130, 510) gives about 0.7, which is in the hole.
    const double dx = (std::floor(px) + 0.5 - cx) / image_xscale;
    const double dy = (std::floor(py) + 0.5 - cy) / image_yscale;
    const double d = std::sqrt(dx * dx + dy * dy);
    return d >= kRingInner && d <= kRingOuter;
}

void obj_color_box::on_create() {
    par_color_buttons::on_create();
    set_sprite("spr_color_box");
}

void obj_color_box::on_held() {
    par_colour_room* r = room();
    if (!r || !enable) return;
    const auto picked = engine().renderer().screen_pixel(int(engine().pointer().x), int(engine().pointer().y));
    // Unlike the ring, the box replaces all three channels of the slot with the picked pixel.
    if (picked) r->set_slot(r->selected_color, *picked);
}

void obj_color_box::on_draw() {
    const auto* ring = engine().first<obj_color_ring>();
    const Colour hue = ring ? ring->hue : make_colour(255, 55, 55);
    Draw& d = draw();
    d.sprite_ext(sprite_index, 0, x, y, image_xscale, image_yscale, 0, kWhite, image_alpha);
    // Only the middle frame takes the ring's hue, so a pick on the ring recolours the box, and
    // later picks in the box read pixels drawn with that hue.
    d.sprite_ext(sprite_index, 1, x, y, image_xscale, image_yscale, 0, hue, image_alpha);
    d.sprite_ext(sprite_index, 2, x, y, image_xscale, image_yscale, 0, kWhite, image_alpha);
}

void par_color_slider::on_create() {
    par_color_buttons::on_create();
    // channel() indexes the sprite names here and the value arrays below, so it must be 0, 1 or 2,
    // in the order red, green, blue.
    set_sprite(kSliderSprites[channel()]);
    mask_index = engine().assets().find(bar_mask_name(kSliderSprites[channel()]));
    visible = false;
}

double par_color_slider::component() const {
    const par_colour_room* r = room();
    if (!r) return 0;
    const bool one = r->selected_color == 1;
    const double values[3] = {one ? r->r1 : r->r2, one ? r->g1 : r->g2, one ? r->b1 : r->b2};
    return values[channel()];
}

void par_color_slider::on_held() {
    par_colour_room* r = room();
    if (!r || !visible || !enable) return;
    // Two pixels make one unit, starting from 55: pointer x 40 gives 55, 240 gives 155 and 440
    // gives 255. Rounding keeps the channel whole, as commit() needs to pack it into a colour
    // value.
    const double value = std::round((engine().pointer().x - 40) / 2) + 55;
    const bool one = r->selected_color == 1;
    double* targets[3] = {one ? &r->r1 : &r->r2, one ? &r->g1 : &r->g2, one ? &r->b1 : &r->b2};
    *targets[channel()] = value;
}

void par_color_slider::on_draw() {
    Draw& d = draw();
    d.self(*this);
    const double value = component();
    char text[16];
    // The label counts from the bar's left end, so channel values 55 to 255 read as 0 to 200.
    std::snprintf(text, sizeof text, "%.0f", value - 55);
    d.set_font(&game_of(*this).font_text());
    d.set_colour(kBlack);
    d.set_alpha(image_alpha);
    d.set_halign(HAlign::Left);
    d.set_valign(VAlign::Top);
    d.text(x - 120, y - 26, text);
    // The inverse of the formula in on_held: 2 * (value - 55) + 40. A value of 155 puts the marker
    // at x = 240; changing one formula means changing the other.
    const double m = 2 * value - 70;
    const Box box = bbox();
    d.rect(m - 2, box.top - 1, m + 2, box.bottom, kWhite, image_alpha);
    d.set_alpha(1);
}

}  // namespace sw
