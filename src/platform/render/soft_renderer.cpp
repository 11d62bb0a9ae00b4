#include "soft_renderer.h"

#include <cmath>

#include "png.h"

namespace sw {

SoftRenderer::SoftRenderer() {
    surfaces_.emplace_back(kRoomWidth, kRoomHeight, 0xFF000000u);
    surface_used_.push_back(true);
}

SoftRenderer::~SoftRenderer() = default;

bool SoftRenderer::load_pack(const std::string& path, Assets& assets) {
    std::optional<PackContents> pack = read_pack(PackFile::open(path));
    if (!pack) return false;
    text_.add_fonts(std::move(pack->fonts));
    frames_.add_pack(*pack, assets);
    return true;
}

SpriteId SoftRenderer::add_sprite(Assets& assets, const std::string& name, int w, int h,
                                  const std::vector<std::vector<std::uint32_t>>& frames, int origin_x, int origin_y) {
    SpriteInfo info;
    info.name = name;
    info.width = w;
    info.height = h;
    info.origin_x = origin_x;
    info.origin_y = origin_y;
    std::vector<std::unique_ptr<OwnedFrame>> cropped;
    Box all{1e9, 1e9, -1e9, -1e9};
    for (const auto& straight : frames) {
        cropped.push_back(crop_frame(straight, w, h));
        const FrameView& v = cropped.back()->view;
        const Box box{double(v.ox), double(v.oy), double(v.ox + v.w), double(v.oy + v.h)};
        info.frames.push_back(box);
        if (v.w > 0) all = Box{std::min(all.left, box.left), std::min(all.top, box.top),
                               std::max(all.right, box.right), std::max(all.bottom, box.bottom)};
    }
    info.bbox = all.empty() ? Box{} : all;
    const SpriteId id = assets.add(std::move(info));
    frames_.add_owned(id, assets, std::move(cropped));
    return id;
}

bool SoftRenderer::lands_off_target(SpriteId s, int frame, double x, double y, double ox, double oy, double xs,
                                    double ys, double angle) {
    // The crop is known before the pixels are decoded.
    return !frames_.has(s, frame) || lands_off(frames_.crop(s, frame), target(), x, y, ox, oy, xs, ys, angle);
}

void SoftRenderer::draw_half(SpriteId s, int frame, const FrameView& f, double x, double y, double origin_x,
                             double origin_y, Colour tint, const Modulate& m) {
    const FrameView& h = variants_.halved(s, frame, f, tint);
    blit(target(), h, int(std::lround(x - origin_x / 2 + h.ox)), int(std::lround(y - origin_y / 2 + h.oy)), m, blend_);
}

void SoftRenderer::draw_sprite_now(const SpriteDraw& d) {
    // A frame drawn unseen (clear, or off the screen like the far end of an item row)
    // is not decoded for it.
    Modulate m = make_modulate(kWhite, d.alpha);
    if (m.a == 0) return;
    const FrameCache::SpriteMeta* o = frames_.sprite(d.sprite);
    if (!o) return;
    if (lands_off_target(d.sprite, d.frame, d.x, d.y, o->origin_x, o->origin_y, d.xscale, d.yscale, d.angle)) return;
    const FrameView* f = frames_.view(d.sprite, d.frame);
    if (!f || f->w == 0) return;
    if (d.angle == 0 && d.xscale == 0.5 && d.yscale == 0.5) {
        draw_half(d.sprite, d.frame, *f, d.x, d.y, o->origin_x, o->origin_y, d.tint & 0xFFFFFF, m);
        return;
    }
    if ((d.tint & 0xFFFFFF) != kWhite) f = &variants_.tinted(d.sprite, d.frame, *f, d.tint & 0xFFFFFF);
    if (d.angle == 0 && d.xscale == 1 && d.yscale == 1) {
        blit(target(), *f, int(std::lround(d.x - o->origin_x + f->ox)), int(std::lround(d.y - o->origin_y + f->oy)),
             m, blend_);
        return;
    }
    draw_transformed(target(), *f, d.x, d.y, o->origin_x, o->origin_y, d.xscale, d.yscale, d.angle, m, blend_,
                     scratch_);
}

void SoftRenderer::draw_stretched_now(SpriteId sprite, int frame, double x, double y, double w, double h,
                                      Colour tint, double alpha) {
    const Modulate m = make_modulate(tint, alpha);
    const FrameCache::SpriteMeta* size = frames_.sprite(sprite);
    if (m.a == 0 || !size) return;
    if (size->w <= 0 || size->h <= 0) return;
    const double xs = w / size->w, ys = h / size->h;
    if (lands_off_target(sprite, frame, x, y, 0, 0, xs, ys, 0)) return;
    const FrameView* f = frames_.view(sprite, frame);
    if (!f || f->w == 0) return;
    if (xs == 1 && ys == 1) {
        blit(target(), *f, int(std::lround(x + f->ox)), int(std::lround(y + f->oy)), m, blend_);
        return;
    }
    if (xs == 0.5 && ys == 0.5) {
        draw_half(sprite, frame, *f, x, y, 0, 0, tint & 0xFFFFFF, make_modulate(kWhite, alpha));
        return;
    }
    draw_transformed(target(), *f, x, y, 0, 0, xs, ys, 0, m, blend_, scratch_);
}

FontId SoftRenderer::load_font(const std::string& path, int pixel_size) { return text_.load(path, pixel_size); }

int SoftRenderer::line_height(FontId font) { return text_.line_height(font); }

int SoftRenderer::text_width(FontId font, const std::string& line) { return text_.width(font, line); }

void SoftRenderer::draw_text_line_now(FontId font, const std::string& line, double x, double y, Colour colour,
                                      double alpha) {
    if (line.empty()) return;
    const Pixmap* img = text_.line_image(font, line);
    if (!img || img->w == 0) return;
    std::vector<std::uint16_t> spans(size_t(img->h) * 2);
    for (int r = 0; r < img->h; ++r) {
        spans[size_t(2 * r)] = 0;
        spans[size_t(2 * r + 1)] = std::uint16_t(img->w);
    }
    const FrameView f{0, 0, img->w, img->h, img->px.data(), spans.data(), false};
    blit(target(), f, int(std::lround(x)), int(std::lround(y)), make_modulate(colour, alpha), blend_);
}

const Pixmap* SoftRenderer::surface_pixels(SurfaceId s) const {
    if (s < 0 || size_t(s) >= surfaces_.size() || !surface_used_[size_t(s)]) return nullptr;
    return &surfaces_[size_t(s)];
}

SurfaceId SoftRenderer::surface_create(int w, int h) {
    for (size_t i = 1; i < surfaces_.size(); ++i)
        if (!surface_used_[i]) {
            surfaces_[i] = Pixmap(w, h, 0);
            surface_used_[i] = true;
            return SurfaceId(i);
        }
    surfaces_.emplace_back(w, h, 0);
    surface_used_.push_back(true);
    return SurfaceId(surfaces_.size() - 1);
}

void SoftRenderer::surface_free(SurfaceId s) {
    if (s <= 0 || size_t(s) >= surfaces_.size()) return;
    surfaces_[size_t(s)] = Pixmap();
    surface_used_[size_t(s)] = false;
    if (target_ == s) target_ = 0;
}

void SoftRenderer::set_target(SurfaceId s) {
    if (in_frame_ && s != kScreen) catch_up();
    target_ = (s >= 0 && size_t(s) < surfaces_.size() && surface_used_[size_t(s)]) ? s : 0;
}

void SoftRenderer::draw_surface_now(SurfaceId s, double x, double y) {
    if (s < 0 || size_t(s) >= surfaces_.size() || !surface_used_[size_t(s)] || s == target_) return;
    const Pixmap& src = surfaces_[size_t(s)];
    std::vector<std::uint16_t> spans(size_t(src.h) * 2);
    for (int r = 0; r < src.h; ++r) spans[size_t(2 * r + 1)] = std::uint16_t(src.w);
    const FrameView f{0, 0, src.w, src.h, src.px.data(), spans.data(), false};
    blit(target(), f, int(std::lround(x)), int(std::lround(y)), Modulate{}, blend_);
}

bool SoftRenderer::surface_save_png(SurfaceId s, const std::string& path) {
    if (s < 0 || size_t(s) >= surfaces_.size() || !surface_used_[size_t(s)]) return false;
    return write_png(surfaces_[size_t(s)], path);
}

bool SoftRenderer::save_screen_png(const std::string& path) const { return write_png(surfaces_[0], path); }

std::optional<Colour> SoftRenderer::screen_pixel(int x, int y) const {
    const Pixmap& s = surfaces_[0];
    if (x < 0 || y < 0 || x >= s.w || y >= s.h) return std::nullopt;
    const std::uint32_t p = unpremultiply(s.px[size_t(y * s.w + x)]);
    return make_colour(int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255));
}

}  // namespace sw
