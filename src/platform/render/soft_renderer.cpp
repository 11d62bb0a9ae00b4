/*
 * Draws sprites, text lines and off-screen images into a list of pixmaps, where slot 0 is the
 * screen, and saves or reads back the result. Positions come in logical units and are multiplied
 * by the density, while frames already have the density's size. Up to two more compositors run
 * beside this one: a 1x reference, whose sprite and font ids and measurements the game sees, and a
 * denser saver that writes images. Calls that change surfaces, the target or held frames go to
 * each of them, so surface ids agree. Packs, fonts and sprites must be loaded before draws that
 * name them.
 */
#include "soft_renderer.h"

#include <algorithm>
#include <cmath>

#include "png.h"

namespace sw {

// The density is clamped before anything is sized from it, since density_ is the first member
// initialised. The cache budgets grow with its square, as pixel counts do: at density 2 a frame
// takes four times the memory.
SoftRenderer::SoftRenderer(int density, int save_density)
    : density_(std::clamp(density, 1, 3)),
      scale_(density_),
      frames_(FrameCache::kDecodedBudget * size_t(density_ * density_)),
      variants_(VariantCache::kBudget * size_t(density_ * density_)) {
    surfaces_.emplace_back(kRoomWidth * density_, kRoomHeight * density_, 0xFF000000u);
    surface_used_.push_back(true);
    // The still is taken within the first frames and kept from then on; made now, its
    // pages are mapped while the game starts instead of in the frame that takes it.
    still_ = Pixmap(kRoomWidth * density_, kRoomHeight * density_);
    // The reference is built with no save density, so it has neither a reference nor a saver of
    // its own and the construction stops there.
    if (density_ > 1) reference_ = std::make_unique<SoftRenderer>(1);
    // With density 1 and save_density 2 a saver at 2 is made; with save_density 1 or 0 there is
    // none, and surface_save_png writes this compositor's own pixels.
    if (save_density > density_) saver_.reset(new SoftRenderer(std::min(save_density, 3), Deferred{}));
}

// This one gets no reference_ even above 1x, so code that runs in it must test density_, not
// reference_, to learn whether it draws dense art.
SoftRenderer::SoftRenderer(int density, Deferred)
    : density_(density),
      scale_(density),
      deferred_(true),
      frames_(FrameCache::kDecodedBudget * size_t(density * density)),
      variants_(VariantCache::kBudget * size_t(density * density)) {
    surfaces_.emplace_back(kRoomWidth * density_, kRoomHeight * density_, 0xFF000000u);
    surface_used_.push_back(true);
}

void SoftRenderer::hold_frames(bool held) {
    frames_.hold(held);
    if (reference_) reference_->hold_frames(held);
    if (saver_) saver_->hold_frames(held);
}

SoftRenderer::~SoftRenderer() = default;

std::string SoftRenderer::dense_pack_path(const std::string& path, int density) {
    if (density == 1) return path;
    const size_t slash = path.find_last_of('/'), dot = path.find_last_of('.');
    const size_t at = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot : path.size();
    return path.substr(0, at) + "@" + std::to_string(density) + "x" + path.substr(at);
}

bool SoftRenderer::load_pack(const std::string& path, Assets& assets) {
    if (reference_) {
        const int before = assets.count();
        // The order matters: the reference fills assets from the 1x pack first, and load_dense
        // then checks the dense art against it. Above 1x this works only into empty assets, so a
        // second pack is refused.
        if (!reference_->load_pack(path, assets) || before != 0 || !load_dense(path, assets)) return false;
    } else {
        std::optional<PackContents> pack = read_pack(PackFile::open(path));
        if (!pack) return false;
        text_.add_fonts(std::move(pack->fonts));
        frames_.add_pack(*pack, assets);
    }
    // Without the art for denser designs, designs are saved as the screen is drawn.
    if (saver_ && !saver_->load_dense(path, assets)) saver_.reset();
    return true;
}

bool SoftRenderer::load_dense(const std::string& path, const Assets& assets) {
    // The path passed in is the 1x one; each compositor derives its own file name from its
    // density.
    std::optional<PackContents> dense = read_pack(PackFile::open(dense_pack_path(path, density_)));
    // The dense pack must be the same art as the one the game now knows.
    if (!dense || !frames_.add_dense_pack(*dense, assets)) return false;
    // Fonts are taken only after the frames were accepted, so a pack that does not match leaves
    // the text cache as it was.
    text_.add_fonts(std::move(dense->fonts));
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
    // Above 1x the game knows the sprite from the 1x compositor, and this one draws
    // its pixels enlarged.
    if (reference_) {
        // The id comes from the reference and is used for the enlarged copies too, so one id names
        // the same sprite in each compositor.
        const SpriteId id = reference_->add_sprite(assets, name, w, h, frames, origin_x, origin_y);
        add_enlarged(id, w, h, frames, origin_x, origin_y);
        if (saver_) saver_->add_enlarged(id, w, h, frames, origin_x, origin_y);
        return id;
    }
    std::vector<std::unique_ptr<OwnedFrame>> cropped;
    // An inside-out box, so that the first frame with pixels replaces every side. If no frame has
    // any, it stays empty and the sprite gets a default box.
    Box all{1e9, 1e9, -1e9, -1e9};
    for (const auto& straight : frames) {
        cropped.push_back(crop_frame(straight, w, h));
        const FrameView& v = cropped.back()->view;
        const Box box{double(v.ox), double(v.oy), double(v.ox + v.w), double(v.oy + v.h)};
        // A blank frame still adds its box, which keeps info.frames in step with the frame
        // numbers; it is only left out of the union below.
        info.frames.push_back(box);
        if (v.w > 0) all = Box{std::min(all.left, box.left), std::min(all.top, box.top),
                               std::max(all.right, box.right), std::max(all.bottom, box.bottom)};
    }
    info.bbox = all.empty() ? Box{} : all;
    const SpriteId id = assets.add(std::move(info));
    frames_.add_owned(id, FrameCache::SpriteMeta{w, h, origin_x, origin_y}, std::move(cropped));
    if (saver_) saver_->add_enlarged(id, w, h, frames, origin_x, origin_y);
    return id;
}

// Each pixel of the sprite as a block of density x density.
void SoftRenderer::add_enlarged(SpriteId id, int w, int h, const std::vector<std::vector<std::uint32_t>>& frames,
                                int origin_x, int origin_y) {
    const int n = density_;
    std::vector<std::unique_ptr<OwnedFrame>> enlarged;
    for (const auto& straight : frames) {
        std::vector<std::uint32_t> big(size_t(w * n) * size_t(h * n));
        // Integer division repeats each source pixel n times both ways. With w = 4 and n = 2, big
        // pixel (5, 3) at index 29 reads source pixel (2, 1) at index 6. Each frame must hold w x
        // h pixels.
        for (int y = 0; y < h * n; ++y)
            for (int x = 0; x < w * n; ++x) big[size_t(y * w * n + x)] = straight[size_t((y / n) * w + x / n)];
        enlarged.push_back(crop_frame(big, w * n, h * n));
    }
    // The origin is enlarged with the canvas, because draws subtract it from a position already in
    // device pixels.
    frames_.add_owned(id, FrameCache::SpriteMeta{w * n, h * n, origin_x * n, origin_y * n}, std::move(enlarged));
}

bool SoftRenderer::lands_off_target(SpriteId s, int frame, double x, double y, double ox, double oy, double xs,
                                    double ys, double angle) {
    // The crop is known before the pixels are decoded.
    return !frames_.has(s, frame) || lands_off(frames_.crop(s, frame), target(), x, y, ox, oy, xs, ys, angle);
}

void SoftRenderer::draw_half(SpriteId s, int frame, const FrameView& f, double x, double y, double origin_x,
                             double origin_y, Colour tint, const Modulate& m) {
    const FrameView& h = variants_.halved(s, frame, f, tint);
    // Only the origin is halved here: the variant's own offset is already in half-size pixels.
    // With x = 100, an origin of 20 and an offset of 3, the left edge is 100 - 10 + 3 = 93. The
    // tint is in the variant, so m should carry opacity alone.
    blit(target(), h, int(std::lround(x - origin_x / 2 + h.ox)), int(std::lround(y - origin_y / 2 + h.oy)), m, blend_);
}

void SoftRenderer::draw_sprite_now(const SpriteDraw& d) {
    // A frame drawn unseen (clear, or off the screen like the far end of an item row)
    // is not decoded for it.
    Modulate m = make_modulate(kWhite, d.alpha);
    if (m.a == 0) return;
    const FrameCache::SpriteMeta* o = frames_.sprite(d.sprite);
    if (!o) return;
    // Only the position is multiplied by the density. The frame is already that much larger, so
    // scaling xscale and yscale as well would enlarge it twice.
    const double x = d.x * scale_, y = d.y * scale_;
    if (lands_off_target(d.sprite, d.frame, x, y, o->origin_x, o->origin_y, d.xscale, d.yscale, d.angle)) return;
    const FrameView* f = frames_.view(d.sprite, d.frame);
    if (!f || f->w == 0) return;
    // Compared exactly, so a scale of 0.51 or the slightest turn goes to the bilinear path below.
    if (d.angle == 0 && d.xscale == 0.5 && d.yscale == 0.5) {
        draw_half(d.sprite, d.frame, *f, x, y, o->origin_x, o->origin_y, d.tint & 0xFFFFFF, m);
        return;
    }
    // The tint is multiplied into a cached copy of the frame and m stays white, so it is applied
    // once. The mask drops the top byte, so that colours differing only there share a variant.
    if ((d.tint & 0xFFFFFF) != kWhite) f = &variants_.tinted(d.sprite, d.frame, *f, d.tint & 0xFFFFFF);
    if (d.angle == 0 && d.xscale == 1 && d.yscale == 1) {
        // The sum is rounded once, after origin and crop offset are in: x = 10.5 with origin 4 and
        // offset 2 gives 8.5, drawn at 9.
        blit(target(), *f, int(std::lround(x - o->origin_x + f->ox)), int(std::lround(y - o->origin_y + f->oy)), m,
             blend_);
        return;
    }
    draw_transformed(target(), *f, x, y, o->origin_x, o->origin_y, d.xscale, d.yscale, d.angle, m, blend_, scratch_);
}

void SoftRenderer::draw_stretched_now(SpriteId sprite, int frame, double lx, double ly, double lw, double lh,
                                      Colour tint, double alpha) {
    const double x = lx * scale_, y = ly * scale_, w = lw * scale_, h = lh * scale_;
    const Modulate m = make_modulate(tint, alpha);
    const FrameCache::SpriteMeta* size = frames_.sprite(sprite);
    if (m.a == 0 || !size) return;
    // Guards the divisions below against a canvas without width or height.
    if (size->w <= 0 || size->h <= 0) return;
    // Both sizes are in device pixels, so the density cancels out: at density 2, a 100-pixel
    // canvas stretched to 50 logical units gives a scale of 1 and takes the plain blit. The
    // sprite's origin plays no part; (x, y) is the top-left corner of its canvas.
    const double xs = w / size->w, ys = h / size->h;
    if (lands_off_target(sprite, frame, x, y, 0, 0, xs, ys, 0)) return;
    const FrameView* f = frames_.view(sprite, frame);
    if (!f || f->w == 0) return;
    if (xs == 1 && ys == 1) {
        blit(target(), *f, int(std::lround(x + f->ox)), int(std::lround(y + f->oy)), m, blend_);
        return;
    }
    if (xs == 0.5 && ys == 0.5) {
        // The tint goes into the halved variant, so the modulation is made anew with white;
        // passing m would tint twice.
        draw_half(sprite, frame, *f, x, y, 0, 0, tint & 0xFFFFFF, make_modulate(kWhite, alpha));
        return;
    }
    draw_transformed(target(), *f, x, y, 0, 0, xs, ys, 0, m, blend_, scratch_);
}

// Above 1x the game lays text out by the 1x font, so that every line stands where it
// stands at 1x, and the line is drawn from the font baked at the density.
FontId SoftRenderer::load_font(const std::string& path, int pixel_size) {
    const FontId id = reference_ ? reference_->load_font(path, pixel_size) : text_.load(path, pixel_size);
    // A failed load returns before the dense tables are touched, since a negative id cannot index
    // them.
    if (id < 0) return id;
    if (reference_) load_dense_font(id, path, pixel_size);
    if (saver_) saver_->load_dense_font(id, path, pixel_size);
    return id;
}

void SoftRenderer::load_dense_font(FontId id, const std::string& path, int pixel_size) {
    // The table is indexed by the game's font id, and ids with no dense font hold -1.
    if (dense_fonts_.size() <= size_t(id)) dense_fonts_.resize(size_t(id) + 1, -1);
    dense_fonts_[size_t(id)] = text_.load(path, pixel_size * density_);
}

bool SoftRenderer::font_of(FontId font, std::string& name, int& pixel_size) const {
    // Font ids the game holds belong to the reference when there is one, so only its text cache
    // can name them.
    return reference_ ? reference_->font_of(font, name, pixel_size) : text_.describe(font, name, pixel_size);
}

int SoftRenderer::line_height(FontId font) {
    return reference_ ? reference_->line_height(font) : text_.line_height(font);
}

int SoftRenderer::text_width(FontId font, const std::string& line) {
    return reference_ ? reference_->text_width(font, line) : text_.width(font, line);
}

void SoftRenderer::draw_text_line_now(FontId font, const std::string& line, double x, double y, Colour colour,
                                      double alpha) {
    if (line.empty()) return;
    // Tests density_ rather than reference_, because the saver also draws with dense fonts but has
    // no reference. An id outside the table becomes -1 instead of reading past its end.
    if (density_ > 1) font = font >= 0 && size_t(font) < dense_fonts_.size() ? dense_fonts_[size_t(font)] : -1;
    const Pixmap* img = text_.line_image(font, line);
    if (!img || img->w == 0) return;
    // Two numbers per row, where its pixels start and end; here each row runs the full width, from
    // 0 to img->w.
    std::vector<std::uint16_t> spans(size_t(img->h) * 2);
    for (int r = 0; r < img->h; ++r) {
        spans[size_t(2 * r)] = 0;
        spans[size_t(2 * r + 1)] = std::uint16_t(img->w);
    }
    const FrameView f{0, 0, img->w, img->h, img->px.data(), spans.data(), false};
    blit(target(), f, int(std::lround(x * scale_)), int(std::lround(y * scale_)), make_modulate(colour, alpha), blend_);
}

const Pixmap* SoftRenderer::text_pixels(FontId font, const std::string& line) {
    if (line.empty()) return nullptr;
    if (reference_) font = font >= 0 && size_t(font) < dense_fonts_.size() ? dense_fonts_[size_t(font)] : -1;
    return text_.line_image(font, line);
}

const Pixmap* SoftRenderer::surface_pixels(SurfaceId s) const {
    if (s < 0 || size_t(s) >= surfaces_.size() || !surface_used_[size_t(s)]) return nullptr;
    // The pointer reaches into surfaces_, which surface_create may reallocate, so it must not be
    // kept across that call.
    return &surfaces_[size_t(s)];
}

SurfaceId SoftRenderer::surface_create(int lw, int lh) {
    // The others get the same creates and frees in the same order and pick slots by the same rule,
    // so their ids match the one returned here and their results can be dropped.
    beside([&](SoftRenderer& r) { r.surface_create(lw, lh); });
    const int w = lw * density_, h = lh * density_;
    // Starts at 1 to leave the screen alone. The lowest free slot is reused: with 1 to 3 in use
    // and 2 freed, the next image is 2.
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
    beside([&](SoftRenderer& r) { r.surface_free(s); });
    // Refuses 0 as well, so the screen can never be freed.
    if (s <= 0 || size_t(s) >= surfaces_.size()) return;
    // The pixels go but the slot stays, since erasing it would shift the ids of later images.
    surfaces_[size_t(s)] = Pixmap();
    surface_used_[size_t(s)] = false;
    // Drawing falls back to the screen, so target_ does not point at an image without pixels.
    if (target_ == s) target_ = 0;
}

void SoftRenderer::set_target(SurfaceId s) {
    beside([&](SoftRenderer& r) { r.set_target(s); });
    // Screen commands held back so far are drawn before the target moves to an image.
    if (in_frame_ && s != kScreen) catch_up();
    // An unknown or freed id selects the screen, so target() has a surface in use to return.
    target_ = (s >= 0 && size_t(s) < surfaces_.size() && surface_used_[size_t(s)]) ? s : 0;
}

void SoftRenderer::draw_surface_now(SurfaceId s, double x, double y) {
    // Must come before the copy: a deferred screen holds only recorded commands until then, and
    // the image would receive old pixels.
    if (deferred_ && s == kScreen) bring_screen_up_to_date();
    // Drawing a surface onto itself is refused, as the blit would read pixels it had already
    // changed.
    if (s < 0 || size_t(s) >= surfaces_.size() || !surface_used_[size_t(s)] || s == target_) return;
    const Pixmap& src = surfaces_[size_t(s)];
    std::vector<std::uint16_t> spans(size_t(src.h) * 2);
    // The vector starts zeroed, so each row's start is already 0 and only its end is written.
    for (int r = 0; r < src.h; ++r) spans[size_t(2 * r + 1)] = std::uint16_t(src.w);
    const FrameView f{0, 0, src.w, src.h, src.px.data(), spans.data(), false};
    blit(target(), f, int(std::lround(x * scale_)), int(std::lround(y * scale_)), Modulate{}, blend_);
}

bool SoftRenderer::surface_save_png(SurfaceId s, const std::string& path) {
    if (saver_) {
        // The saver has the same image under the same id at its higher density, so it writes the
        // file and its result is returned.
        const bool saved = saver_->surface_save_png(s, path);
        saver_->release_art();
        return saved;
    }
    if (s < 0 || size_t(s) >= surfaces_.size() || !surface_used_[size_t(s)]) return false;
    return write_png(surfaces_[size_t(s)], path);
}

bool SoftRenderer::save_screen_png(const std::string& path) const { return write_png(surfaces_[0], path); }

std::optional<Colour> SoftRenderer::screen_pixel(int x, int y) const {
    // The reference answers in logical coordinates; below this line the density is 1, where they
    // equal device pixels.
    if (reference_) return reference_->screen_pixel(x, y);
    const Pixmap& s = surfaces_[0];
    if (x < 0 || y < 0 || x >= s.w || y >= s.h) return std::nullopt;
    // Stored pixels are premultiplied, so the colour is divided back out before its channels are
    // read; the alpha is not returned.
    const std::uint32_t p = unpremultiply(s.px[size_t(y * s.w + x)]);
    return make_colour(int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255));
}

void SoftRenderer::bring_screen_up_to_date() {
    // This can run in the middle of a draw into an image, so target and blend are kept aside and
    // put back after the replay.
    const SurfaceId target = target_;
    const Blend blend = blend_;
    target_ = kScreen;
    // The previous frame is replayed first, because this frame's commands blend over what it left
    // on the screen.
    if (screen_stale_) {
        for (const Command& c : previous_commands_) execute(c);
        screen_stale_ = false;
    }
    if (in_frame_)
        for (; screen_drawn_ < frame_commands_.size(); ++screen_drawn_) execute(frame_commands_[screen_drawn_]);
    target_ = target;
    blend_ = blend;
}

void SoftRenderer::release_art() {
    frames_.drop_decoded();
    // The variants go along with the decoded frames they were made from; later draws make both
    // again.
    variants_.clear();
}

}  // namespace sw
