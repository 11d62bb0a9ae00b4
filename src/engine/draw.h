// The game's drawing vocabulary. It keeps the drawing state a draw handler works
// with (opacity, colour, font, alignment, blending) and turns each call into
// backend operations. Opacity is always clamped to 0..1 here, so levels outside
// that range draw as hidden or as fully opaque.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "render.h"

namespace sw {

class Instance;

// A font is either a TrueType face held by the backend or a strip of glyph frames
// of one sprite, beginning at `first_char`, spaced by each glyph's own width.
struct Font {
    enum class Kind { None, TrueType, Sprite } kind = Kind::None;
    FontId ttf = -1;
    SpriteId sprite = kNoSprite;
    char first_char = ' ';
    int line_height = 0;
};

class Draw {
public:
    Draw(RenderBackend& backend, const Assets& assets) : backend_(backend), assets_(assets) {}

    RenderBackend& backend() { return backend_; }
    const Assets& assets() const { return assets_; }

    // Drawing state, reset at the start of every frame.
    void reset_state();
    void set_alpha(double a) { alpha_ = a; }
    double alpha() const { return alpha_; }
    void set_colour(Colour c) { colour_ = c; }
    Colour colour() const { return colour_; }
    void set_font(const Font* f) { font_ = f; }
    void set_halign(HAlign h) { halign_ = h; }
    void set_valign(VAlign v) { valign_ = v; }
    void set_blend(Blend b);

    // A sprite at the current opacity, untinted.
    void sprite(SpriteId s, int frame, double x, double y);
    // A sprite with everything explicit; the current opacity does not apply.
    void sprite_ext(SpriteId s, int frame, double x, double y, double xscale, double yscale, double angle,
                    Colour tint, double alpha);
    // The instance's own image, position, scales, rotation, tint and alpha.
    void self(const Instance& inst);
    void stretched(SpriteId s, int frame, double x, double y, double w, double h, Colour tint, double alpha);
    // A filled rectangle from (x1, y1) to (x2, y2) in the current colour and opacity.
    void rect(double x1, double y1, double x2, double y2);
    void rect(double x1, double y1, double x2, double y2, Colour c, double alpha);
    // Text in the current font, colour, opacity and alignment; "#" starts a new line.
    void text(double x, double y, std::string_view text);
    // Width and height of a text in a font, as `text` would lay it out.
    double text_width(const Font& f, std::string_view text);
    double text_height(const Font& f, std::string_view text);

private:
    static std::vector<std::string_view> lines_of(std::string_view text);
    double line_width(const Font& f, std::string_view line);
    int line_height(const Font& f);
    void draw_line(const Font& f, std::string_view line, double x, double y);

    RenderBackend& backend_;
    const Assets& assets_;
    double alpha_ = 1;
    Colour colour_ = kWhite;
    const Font* font_ = nullptr;
    HAlign halign_ = HAlign::Left;
    VAlign valign_ = VAlign::Top;
};

inline double clamp01(double a) { return a < 0 ? 0 : (a > 1 ? 1 : a); }

}  // namespace sw
