/*
 * Stands between the game's drawing calls and the software renderer, storing the screen's calls of
 * a frame in a list and drawing most others at once. submit() chooses between the two by the
 * target and by whether a frame is open, and end_frame() swaps the finished list into last_. When
 * software pixels are needed, sync() replays the stored calls; behind_ and following_ record
 * whether the software still lacks a frame or is drawing along with it. Version numbers tie a
 * recorded draw of an off-screen image to a copy of its pixels, because the image may change
 * before the frame is shown.
 */
#include "frame_recorder.h"

#include <utility>

#include "../render/png.h"

namespace sw {

std::uint64_t FrameRecorder::surface_version(SurfaceId s) const {
    // Zero means there is no such image: next_version_ starts at 1, and surface_free() writes 0
    // back.
    return s > 0 && size_t(s) < versions_.size() ? versions_[size_t(s)] : 0;
}

const Pixmap* FrameRecorder::drawn_surface(std::uint64_t version) const {
    auto it = kept_.find(version);
    return it == kept_.end() ? nullptr : &it->second;
}

bool FrameRecorder::pending_draws_of(SurfaceId s) const {
    auto draws = [s](const DrawList& l) {
        for (const DrawCommand& c : l)
            if (c.kind == DrawCommand::Kind::Surface && c.handle == s) return true;
        return false;
    };
    // Calls in current_ stop counting once the software draws along, as it has used the image by
    // then.
    return (in_frame_ && !following_ && draws(current_)) || (behind_ && draws(last_));
}

void FrameRecorder::sync() const {
    // The software compositor's frame is its own to redraw; the calls it is given
    // are the very ones the game made, in order.
    SoftRenderer& soft = soft_;
    if (in_frame_ && !following_) {
        soft.set_target(kScreen);
        soft.begin_frame();
        for (const DrawCommand& c : current_) replay(c, soft);
        following_ = true;
        behind_ = false;
        // The replay aimed the software at the screen, so the game's own target is put back for
        // its next call.
        soft.set_target(target_);
    } else if (!in_frame_ && behind_) {
        soft.set_target(kScreen);
        soft.begin_frame();
        for (const DrawCommand& c : last_) replay(c, soft);
        soft.end_frame();
        behind_ = false;
        soft.set_target(target_);
    }
}

void FrameRecorder::begin_frame() {
    in_frame_ = true;
    following_ = false;
    current_.clear();
}

void FrameRecorder::end_frame() {
    if (!in_frame_) return;
    if (following_) {
        soft_.end_frame();
        behind_ = false;
    } else {
        behind_ = true;
    }
    in_frame_ = following_ = false;
    screen_is_last_ = true;
    std::swap(last_, current_);
    ++frames_;
    // A copy survives only if the frame just ended drew its version: with 5 and 6 kept and only 6
    // drawn, 5 goes.
    for (auto it = kept_.begin(); it != kept_.end();) {
        bool drawn = false;
        for (const DrawCommand& c : last_) drawn = drawn || (c.kind == DrawCommand::Kind::Surface && c.version == it->first);
        it = drawn ? std::next(it) : kept_.erase(it);
    }
}

void FrameRecorder::prefetch(SpriteId sprite, int frame, double scale, Colour tint) {
    soft_.prefetch(sprite, frame, scale, tint);
}

void FrameRecorder::touch_target() {
    // Versions come from one counter for all images, so two images never share a number and kept_
    // needs no surface id.
    if (target_ > 0 && size_t(target_) < versions_.size()) versions_[size_t(target_)] = next_version_++;
}

void FrameRecorder::submit(DrawCommand c) {
    // The blend mode travels with the call, since a replay may come after the game has set
    // another.
    c.blend = blend_;
    if (target_ == kScreen && in_frame_) {
        current_.push_back(c);
        if (!following_) return;
    } else if (target_ == kScreen) {
        // The replay has to come first; made later, it would paint the last frame over this call.
        sync();  // drawn over the last frame's image, outside any frame
        screen_is_last_ = false;
    } else {
        touch_target();
        if (auto it = images_.find(target_); it != images_.end()) {
            ImageCalls& image = it->second;
            if (c.kind == DrawCommand::Kind::Surface) {
                // Only the screen as the last frame left it is kept as its calls.
                if (c.handle == kScreen && !in_frame_ && screen_is_last_) {
                    // The size before the push is the index of the list being added, 0 for the
                    // first.
                    c.frame = int(image.screens.size());
                    image.screens.push_back(last_);
                } else {
                    image.replayable = false;
                }
            }
            if (image.replayable) image.calls.push_back(c);
        }
    }
    replay(c, soft_);
}

void FrameRecorder::draw_sprite(const SpriteDraw& d) {
    submit(DrawCommand::make(DrawCommand::Kind::Sprite, d.sprite, d.frame, d.tint,
                             {d.x, d.y, d.xscale, d.yscale, d.angle, d.alpha}));
}

void FrameRecorder::draw_stretched(SpriteId sprite, int frame, double x, double y, double w, double h, Colour tint,
                                   double alpha) {
    submit(DrawCommand::make(DrawCommand::Kind::Stretched, sprite, frame, tint, {x, y, w, h, alpha}));
}

void FrameRecorder::fill_rect(double x1, double y1, double x2, double y2, Colour colour, double alpha) {
    submit(DrawCommand::make(DrawCommand::Kind::Rect, kNoSprite, 0, colour, {x1, y1, x2, y2, alpha}));
}

void FrameRecorder::clear(Colour colour, double alpha) {
    submit(DrawCommand::make(DrawCommand::Kind::Clear, kNoSprite, 0, colour, {alpha}));
}

void FrameRecorder::draw_text_line(FontId font, const std::string& line, double x, double y, Colour colour,
                                   double alpha) {
    DrawCommand c = DrawCommand::make(DrawCommand::Kind::Text, kNoSprite, 0, colour, {x, y, alpha});
    c.handle = font;
    c.text = line;
    submit(std::move(c));
}

void FrameRecorder::draw_surface(SurfaceId s, double x, double y) {
    // An image of the screen is the software screen's image, so it must be there.
    if (s == kScreen) sync();
    DrawCommand c = DrawCommand::make(DrawCommand::Kind::Surface, kNoSprite, 0, 0, {x, y});
    c.handle = s;
    c.version = surface_version(s);
    // The copy is made while the image still has these pixels, and a second draw of the same
    // version shares it.
    if (target_ == kScreen && in_frame_ && c.version && !kept_.count(c.version))
        if (const Pixmap* p = soft_.surface_pixels(s)) kept_.emplace(c.version, *p);
    submit(std::move(c));
}

SurfaceId FrameRecorder::surface_create(int w, int h) {
    const SurfaceId s = soft_.surface_create(w, h);
    if (s > 0) {
        if (versions_.size() <= size_t(s)) versions_.resize(size_t(s) + 1, 0);
        versions_[size_t(s)] = next_version_++;
        // Kept only where they are drawn again (the desktop saves from the software).
        if (dense_images_) images_[s] = ImageCalls{w, h, {}, {}, true};
    }
    return s;
}

void FrameRecorder::surface_free(SurfaceId s) {
    // The replay reads the image, so it must run before the image is freed.
    if (pending_draws_of(s)) sync();
    soft_.surface_free(s);
    images_.erase(s);
    if (s > 0 && size_t(s) < versions_.size()) versions_[size_t(s)] = 0;
    if (target_ == s) target_ = kScreen;
}

void FrameRecorder::set_target(SurfaceId s) {
    // Drawing into the image would change pixels that an undrawn frame still has to read.
    if (s != kScreen && pending_draws_of(s)) sync();
    soft_.set_target(s);
    // An unknown or freed id has version 0 and selects the screen.
    target_ = s > 0 && surface_version(s) != 0 ? s : kScreen;
}

bool FrameRecorder::surface_save_png(SurfaceId s, const std::string& path) {
    if (dense_images_) {
        auto it = images_.find(s);
        if (it != images_.end() && it->second.replayable)
            if (std::optional<Pixmap> pixels = dense_images_(it->second)) return write_png(*pixels, path);
    }
    // Drawn while the software's frames were still on their way, its picture lacks them.
    if (soft_.frames_held()) return false;
    return soft_.surface_save_png(s, path);
}

std::optional<Colour> FrameRecorder::screen_pixel(int x, int y) const {
    sync();
    return soft_.screen_pixel(x, y);
}

}  // namespace sw
