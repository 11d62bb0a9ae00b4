/*
 * Turns sprite, rectangle and text calls into backend operations, dropping those that are fully
 * transparent or name a missing frame. Plain calls fill in the current opacity or colour and pass
 * through the explicit variants, where the checks sit. Text is split into lines, each line is
 * measured if it must be aligned, and then it goes to the backend whole or glyph by glyph as
 * tinted sprites. Measuring and drawing must advance by the same widths, or aligned text shifts.
 */
#include "draw.h"

#include <cmath>

#include "instance.h"

namespace sw {

// The font is not reset: the one set last stays in force across frames.
void Draw::reset_state() {
    alpha_ = 1;
    colour_ = kWhite;
    halign_ = HAlign::Left;
    valign_ = VAlign::Top;
    set_blend(Blend::Normal);
}

void Draw::set_blend(Blend b) { backend_.set_blend(b); }

void Draw::sprite(SpriteId s, int frame, double x, double y) {
    sprite_ext(s, frame, x, y, 1, 1, 0, kWhite, alpha_);
}

void Draw::sprite_ext(SpriteId s, int frame, double x, double y, double xscale, double yscale, double angle,
                      Colour tint, double alpha) {
    const SpriteInfo* info = assets_.get(s);
    if (!info || frame < 0 || frame >= info->frame_count()) return;  // out of range draws nothing
    const double a = clamp01(alpha);
    if (a <= 0) return;
    backend_.draw_sprite(SpriteDraw{s, frame, x, y, xscale, yscale, angle, tint, a});
}

void Draw::self(const Instance& inst) {
    const SpriteInfo* info = assets_.get(inst.sprite_index);
    // A sprite without frames must stop here, as the wrap below divides by the frame count.
    if (!info || info->frame_count() == 0) return;
    const int n = info->frame_count();
    // Wraps in both directions, since % keeps the sign in C++: with 4 frames, index -0.5 floors to
    // -1 and becomes frame 3, and index 5.2 becomes frame 1.
    const int frame = ((int(std::floor(inst.image_index)) % n) + n) % n;
    sprite_ext(inst.sprite_index, frame, inst.x, inst.y, inst.image_xscale, inst.image_yscale, inst.image_angle,
               inst.image_blend, inst.image_alpha);
}

void Draw::stretched(SpriteId s, int frame, double x, double y, double w, double h, Colour tint, double alpha) {
    const SpriteInfo* info = assets_.get(s);
    if (!info || frame < 0 || frame >= info->frame_count()) return;
    const double a = clamp01(alpha);
    if (a <= 0) return;
    backend_.draw_stretched(s, frame, x, y, w, h, tint, a);
}

void Draw::rect(double x1, double y1, double x2, double y2) { rect(x1, y1, x2, y2, colour_, alpha_); }

void Draw::rect(double x1, double y1, double x2, double y2, Colour c, double alpha) {
    const double a = clamp01(alpha);
    if (a <= 0) return;
    backend_.fill_rect(x1, y1, x2, y2, c, a);
}

// Splitting "a##b" gives "a", "" and "b", and an empty text gives one empty line, so the result is
// never empty. The views point into the caller's text and must not outlive it.
std::vector<std::string_view> Draw::lines_of(std::string_view text) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        const size_t hash = text.find('#', start);
        if (hash == std::string_view::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, hash - start));
        start = hash + 1;
    }
}

int Draw::line_height(const Font& f) {
    if (f.kind == Font::Kind::TrueType) return backend_.line_height(f.ttf);
    return f.line_height;
}

double Draw::line_width(const Font& f, std::string_view line) {
    if (f.kind == Font::Kind::TrueType) return backend_.text_width(f.ttf, std::string(line));
    if (f.kind != Font::Kind::Sprite) return 0;
    const SpriteInfo* info = assets_.get(f.sprite);
    if (!info) return 0;
    double w = 0;
    for (char ch : line) {
        // Going through unsigned char keeps bytes above 127 positive where char is signed, so they
        // can match late frames of a strip.
        const int g = int(static_cast<unsigned char>(ch)) - int(static_cast<unsigned char>(f.first_char));
        if (g >= 0 && g < info->frame_count()) w += info->frames[size_t(g)].right - info->frames[size_t(g)].left;
        else w += info->width / 2.0;  // a character the strip lacks leaves a gap
    }
    return w;
}

double Draw::text_width(const Font& f, std::string_view text) {
    double w = 0;
    for (auto line : lines_of(text)) w = std::max(w, line_width(f, line));
    return w;
}

double Draw::text_height(const Font& f, std::string_view text) {
    return double(line_height(f)) * double(lines_of(text).size());
}

void Draw::draw_line(const Font& f, std::string_view line, double x, double y) {
    if (f.kind == Font::Kind::TrueType) {
        backend_.draw_text_line(f.ttf, std::string(line), x, y, colour_, clamp01(alpha_));
        return;
    }
    const SpriteInfo* info = assets_.get(f.sprite);
    if (!info) return;
    double pen = x;
    for (char ch : line) {
        // Glyph choice and advance repeat those of line_width; change both together.
        const int g = int(static_cast<unsigned char>(ch)) - int(static_cast<unsigned char>(f.first_char));
        if (g >= 0 && g < info->frame_count()) {
            const Box& b = info->frames[size_t(g)];
            // Glyph frames are drawn so that their opaque part starts at the pen.
            sprite_ext(f.sprite, g, pen - b.left + info->origin_x, y + info->origin_y, 1, 1, 0, colour_, alpha_);
            pen += b.right - b.left;
        } else {
            pen += info->width / 2.0;
        }
    }
}

void Draw::text(double x, double y, std::string_view text) {
    if (!font_ || font_->kind == Font::Kind::None) return;
    if (clamp01(alpha_) <= 0) return;
    const auto lines = lines_of(text);
    const double lh = line_height(*font_);
    // The whole block is shifted by its height: three lines of 20 pixels, centred on y = 100,
    // start at 70.
    double top = y;
    if (valign_ == VAlign::Middle) top -= lh * double(lines.size()) / 2.0;
    else if (valign_ == VAlign::Bottom) top -= lh * double(lines.size());
    for (auto line : lines) {
        double left = x;
        if (halign_ != HAlign::Left) {
            // Each line is aligned by its own width, so the lines of a centred text are centred
            // one by one.
            const double w = line_width(*font_, line);
            left -= halign_ == HAlign::Center ? w / 2.0 : w;
        }
        // Only the drawn position is rounded to whole pixels; top keeps its fraction, so rounding
        // errors do not add up from line to line.
        draw_line(*font_, line, std::round(left), std::round(top));
        top += lh;
    }
}

}  // namespace sw
