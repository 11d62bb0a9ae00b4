// The drawing backend the engine talks to. The platform provides it (a software
// compositor that draws the 480 x 800 screen image); the engine and the game never
// see how pixels are stored.
#pragma once
#include <optional>
#include <string>

#include "assets.h"
#include "types.h"

namespace sw {

using SurfaceId = int;
constexpr SurfaceId kScreen = 0;  // the screen image of the frame being drawn
using FontId = int;

struct SpriteDraw {
    SpriteId sprite = kNoSprite;
    int frame = 0;
    double x = 0, y = 0;
    double xscale = 1, yscale = 1;
    double angle = 0;      // degrees, counter-clockwise
    Colour tint = kWhite;  // channel multiply
    double alpha = 1;      // already clamped to 0..1
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // The engine draws each frame of the screen between these two calls, starting
    // with a clear; a backend may use them to redraw only what changed.
    virtual void begin_frame() {}
    virtual void end_frame() {}

    // A frame that is likely to be drawn soon, at this scale and tint; a backend may
    // get it ready while the screen is still.
    virtual void prefetch(SpriteId /*sprite*/, int /*frame*/, double /*scale*/, Colour /*tint*/) {}

    virtual void set_blend(Blend blend) = 0;
    virtual void draw_sprite(const SpriteDraw& d) = 0;
    // The sprite's frame stretched so its canvas fills the rectangle.
    virtual void draw_stretched(SpriteId sprite, int frame, double x, double y, double w, double h,
                                Colour tint, double alpha) = 0;
    virtual void fill_rect(double x1, double y1, double x2, double y2, Colour colour, double alpha) = 0;
    virtual void clear(Colour colour, double alpha) = 0;

    // Text in a TrueType font: size of one line, and one line drawn with its top-left at (x, y).
    virtual FontId load_font(const std::string& path, int pixel_size) = 0;
    virtual int text_width(FontId font, const std::string& line) = 0;
    virtual int line_height(FontId font) = 0;
    virtual void draw_text_line(FontId font, const std::string& line, double x, double y, Colour colour,
                                double alpha) = 0;

    // Off-screen images. Drawing goes to the target until it is reset to the screen.
    virtual SurfaceId surface_create(int w, int h) = 0;
    virtual void surface_free(SurfaceId s) = 0;
    virtual void set_target(SurfaceId s) = 0;
    virtual void draw_surface(SurfaceId s, double x, double y) = 0;
    virtual bool surface_save_png(SurfaceId s, const std::string& path) = 0;

    // Colour value of one pixel of the last drawn screen image, if it can be read.
    virtual std::optional<Colour> screen_pixel(int x, int y) const = 0;
    // The game will soon read pixels of the screen back (it is entering a room that
    // picks colours from it): a backend whose exact art is still on its way brings
    // it in now.
    virtual void will_read_screen() {}
};

}  // namespace sw
