// The colour rooms: an enlarged preview of the garment picked in its item room, two
// colour slots, and an editor for the selected slot: a hue ring and a
// saturation/value box that pick colours from the screen, or red, green and blue
// sliders. The confirm commits the garment and both colours to the outfit.
#pragma once
#include "../state/categories.h"
#include "subroom.h"
#include "subroom_confirm.h"

namespace sw {

// The controller of a colour room.
class par_colour_room : public par_subroom {
    SW_PARENT(par_colour_room, par_subroom)
public:
    double r1 = 0, g1 = 0, b1 = 0, r2 = 0, g2 = 0, b2 = 0;
    int selected_color = 1;  // the slot being edited
    Category garment = Category::Hijab;

    void on_room_start() override;
    void on_step() override { level_step(); }

    Colour slot_colour(int slot) const;
    void set_slot(int slot, Colour c);
    // Commits the pending garment and both slot colours to the outfit.
    void commit() override;

protected:
    double start_level() const override { return 100; }
    const char* confirm_room() const override { return "room_dressup_main"; }
    const char* back_room() const override;
    void dismiss_controls() override;
    void draw_content() override;
};

// Every editing control: fades in to alpha_max, enabled once there.
class par_color_buttons : public Instance {
    SW_PARENT(par_color_buttons, Instance)
public:
    bool enable = false, disappear = false;
    double alpha_max = 1;
    void on_create() override;
    void on_step() override;
    void adopt(const Instance& from) override;

protected:
    par_colour_room* room() const;
};

class par_color_circle : public par_color_buttons {
    SW_PARENT(par_color_circle, par_color_buttons)
public:
    virtual int slot() const = 0;
    void on_create() override;
    void on_step() override;
    void on_released() override;
    void on_draw() override;
};
class obj_color_circle1 : public par_color_circle {
    SW_OBJECT(obj_color_circle1, par_color_circle)
    int slot() const override { return 1; }
};
class obj_color_circle2 : public par_color_circle {
    SW_OBJECT(obj_color_circle2, par_color_circle)
    int slot() const override { return 2; }
};

class par_color_selector : public par_color_buttons {
    SW_PARENT(par_color_selector, par_color_buttons)
public:
    virtual int slot() const = 0;
    void on_step() override;
    void on_released() override;
};
class obj_color1 : public par_color_selector {
    SW_OBJECT(obj_color1, par_color_selector)
    int slot() const override { return 1; }
    void on_create() override;
};
class obj_color2 : public par_color_selector {
    SW_OBJECT(obj_color2, par_color_selector)
    int slot() const override { return 2; }
    void on_create() override;
};

// The mode toggle; it turns into its other form in place.
class obj_btnRGB : public par_color_buttons {
    SW_OBJECT(obj_btnRGB, par_color_buttons)
public:
    void on_create() override;
    void on_released() override;
};
class obj_btnHSV : public par_color_buttons {
    SW_OBJECT(obj_btnHSV, par_color_buttons)
public:
    void on_create() override;
    void on_released() override;
};

class obj_color_ring : public par_color_buttons {
    SW_OBJECT(obj_color_ring, par_color_buttons)
public:
    Colour hue = make_colour(255, 55, 55);  // the last colour read from the ring
    void on_create() override;
    void on_held() override;
    // Whether a pointer at (px, py) is on the coloured band, not the hole or the corners.
    bool on_band(double px, double py) const;
};

class obj_color_box : public par_color_buttons {
    SW_OBJECT(obj_color_box, par_color_buttons)
public:
    void on_create() override;
    void on_held() override;
    void on_draw() override;
};

// A red, green or blue slider for the selected slot.
class par_color_slider : public par_color_buttons {
    SW_PARENT(par_color_slider, par_color_buttons)
public:
    virtual int channel() const = 0;  // 0 red, 1 green, 2 blue
    void on_create() override;
    void on_held() override;
    void on_draw() override;
    double component() const;
};
class obj_colorR : public par_color_slider {
    SW_OBJECT(obj_colorR, par_color_slider)
    int channel() const override { return 0; }
};
class obj_colorG : public par_color_slider {
    SW_OBJECT(obj_colorG, par_color_slider)
    int channel() const override { return 1; }
};
class obj_colorB : public par_color_slider {
    SW_OBJECT(obj_colorB, par_color_slider)
    int channel() const override { return 2; }
};

// The confirm of a colour room (obj_hijab_confirm, obj_abaya_confirm, ...).
class par_colour_confirm : public par_subroom_confirm {
    SW_PARENT(par_colour_confirm, par_subroom_confirm)
};

void add_colour_rooms(class Engine& engine);

}  // namespace sw
