// The screen's drawing inside a frame goes through commands, so that the first
// commands a frame shares with the frame before it can be copied from an image
// instead of drawn again. The result is the same pixels either way: a frame starts
// with a clear, and each command draws the same thing every time it is given.
#include <chrono>
#include <cstdint>
#include <algorithm>

#include "soft_renderer.h"

namespace sw {

namespace {

// Whether a call draws what an earlier frame's call drew. What another surface holds
// can change between frames unseen, so a surface is never taken as the same.
bool repeats(const DrawCommand& c, const DrawCommand& before) {
    return c.kind != DrawCommand::Kind::Surface && before.kind != DrawCommand::Kind::Surface && c == before;
}

}  // namespace

void SoftRenderer::draw_sprite(const SpriteDraw& d) {
    beside([&](SoftRenderer& r) { r.draw_sprite(d); });
    submit(Command::make(Command::Kind::Sprite, d.sprite, d.frame, d.tint,
                         {d.x, d.y, d.xscale, d.yscale, d.angle, d.alpha}));
}

void SoftRenderer::draw_stretched(SpriteId sprite, int frame, double x, double y, double w, double h, Colour tint,
                                  double alpha) {
    beside([&](SoftRenderer& r) { r.draw_stretched(sprite, frame, x, y, w, h, tint, alpha); });
    submit(Command::make(Command::Kind::Stretched, sprite, frame, tint, {x, y, w, h, alpha}));
}

void SoftRenderer::fill_rect(double x1, double y1, double x2, double y2, Colour colour, double alpha) {
    beside([&](SoftRenderer& r) { r.fill_rect(x1, y1, x2, y2, colour, alpha); });
    submit(Command::make(Command::Kind::Rect, kNoSprite, 0, colour, {x1, y1, x2, y2, alpha}));
}

void SoftRenderer::clear(Colour colour, double alpha) {
    beside([&](SoftRenderer& r) { r.clear(colour, alpha); });
    submit(Command::make(Command::Kind::Clear, kNoSprite, 0, colour, {alpha}));
}

void SoftRenderer::draw_text_line(FontId font, const std::string& line, double x, double y, Colour colour,
                                  double alpha) {
    beside([&](SoftRenderer& r) { r.draw_text_line(font, line, x, y, colour, alpha); });
    Command c = Command::make(Command::Kind::Text, kNoSprite, 0, colour, {x, y, alpha});
    c.handle = font;
    c.text = line;
    submit(std::move(c));
}

void SoftRenderer::draw_surface(SurfaceId s, double x, double y) {
    beside([&](SoftRenderer& r) { r.draw_surface(s, x, y); });
    Command c = Command::make(Command::Kind::Surface, kNoSprite, 0, 0, {x, y});
    c.handle = s;
    submit(std::move(c));
}

void SoftRenderer::execute(const Command& c) {
    blend_ = c.blend;
    switch (c.kind) {
    case Command::Kind::Clear: sw::clear(target(), c.colour, c.v[0]); break;
    case Command::Kind::Sprite:
        draw_sprite_now(SpriteDraw{c.sprite, c.frame, c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.colour, c.v[5]});
        break;
    case Command::Kind::Stretched: draw_stretched_now(c.sprite, c.frame, c.v[0], c.v[1], c.v[2], c.v[3], c.colour, c.v[4]); break;
    case Command::Kind::Rect:
        sw::fill_rect(target(), c.v[0] * scale_, c.v[1] * scale_, c.v[2] * scale_, c.v[3] * scale_, c.colour, c.v[4],
                      blend_);
        break;
    case Command::Kind::Text: draw_text_line_now(c.handle, c.text, c.v[0], c.v[1], c.colour, c.v[2]); break;
    case Command::Kind::Surface: draw_surface_now(c.handle, c.v[0], c.v[1]); break;
    }
}

void SoftRenderer::begin_frame() {
    beside([&](SoftRenderer& r) { r.begin_frame(); });
    frames_.begin_frame();
    if (deferred_) {
        in_frame_ = true;
        frame_commands_.clear();
        screen_drawn_ = 0;
        return;
    }
    frame_start_ = Clock::now();
    started_ = true;
    in_frame_ = true;
    diverged_ = false;
    restored_ = false;
    frame_commands_.clear();
    skipping_ = !still_commands_.empty();
}

void SoftRenderer::submit(Command c) {
    c.blend = blend_state_;
    if (deferred_ && in_frame_ && target_ == kScreen) {
        frame_commands_.push_back(std::move(c));
        return;
    }
    if (!in_frame_ || target_ != kScreen) {
        execute(c);
        return;
    }
    const size_t i = frame_commands_.size();
    if (i == 0 && c.kind != Command::Kind::Clear) {
        // Only a frame that starts from a cleared screen can be compared.
        in_frame_ = skipping_ = false;
        execute(c);
        return;
    }
    frame_commands_.push_back(std::move(c));
    const Command& cmd = frame_commands_.back();
    const bool diverges = !diverged_ && (i >= previous_commands_.size() || !repeats(cmd, previous_commands_[i]));
    diverged_ = diverged_ || diverges;
    if (skipping_) {
        if (i < still_commands_.size() && repeats(cmd, still_commands_[i])) {
            if (i + 1 == still_commands_.size()) {
                screen_pixels() = still_;
                skipping_ = false;
                restored_ = true;
            }
            return;
        }
        skipping_ = false;
        for (size_t k = 0; k < i; ++k) execute(frame_commands_[k]);
    }
    // Where this frame first leaves the previous one, the image so far is the still
    // for the frames to come, unless it is the one it was copied from.
    if (diverges && i >= 2 && !(restored_ && i == still_commands_.size())) {
        still_ = screen_pixels();
        still_commands_.assign(frame_commands_.begin(), frame_commands_.begin() + std::ptrdiff_t(i));
    }
    execute(cmd);
}

void SoftRenderer::catch_up() {
    if (!skipping_) return;
    skipping_ = false;
    for (const Command& c : frame_commands_) execute(c);
}

void SoftRenderer::end_frame() {
    beside([&](SoftRenderer& r) { r.end_frame(); });
    if (deferred_) {
        previous_commands_.swap(frame_commands_);
        screen_stale_ = true;
        in_frame_ = false;
        return;
    }
    if (!in_frame_) return;
    catch_up();
    const size_t n = frame_commands_.size();
    const bool copied_whole = restored_ && n == still_commands_.size();
    // A frame the same as the one before, start to end, is a still of its own.
    if (!diverged_ && n == previous_commands_.size() && n >= 2 && !copied_whole) {
        still_ = screen_pixels();
        still_commands_ = frame_commands_;
    }
    // What is left of a frame's first 1.25 ms goes to frames the game expects to draw
    // soon, about a megabyte of decoding a millisecond: a frame copied whole from the
    // still decodes about a megabyte, a busy frame nothing. They may take the place of
    // frames no frame has drawn for a while (the screen shows those from the still),
    // never of frames in use. The work goes in small pieces and stops, even short of
    // the megabyte, once the frame has taken kPrefetchUntilMs: in a fresh process every
    // page a decode first writes is the kernel's to map, and the megabyte can then take
    // twice as long.
    const Clock::time_point now = Clock::now();
    const double drawn_ms = std::chrono::duration<double, std::milli>(now - frame_start_).count();
    const double left_ms = std::min(1.0, copied_whole ? 1.0 : kBusyFrameMs - drawn_ms);
    if (left_ms > 0 && !prefetch_.empty()) {
        constexpr size_t kPiece = 64u << 10;
        const size_t allowance = size_t(left_ms * double(1u << 20));
        const Clock::time_point stop = frame_start_ + std::chrono::duration_cast<Clock::duration>(
                                                          std::chrono::duration<double, std::milli>(kPrefetchUntilMs));
        size_t spent = 0;
        while (!prefetch_.empty() && spent < allowance && Clock::now() < stop) {
            bool done = false;
            const size_t took = get_ready(prefetch_.front(), std::min(kPiece, allowance - spent), done);
            if (took == SIZE_MAX) break;  // no room yet: try again on a later frame
            if (done) prefetch_.pop_front();
            spent += took;
        }
    }
    previous_commands_.swap(frame_commands_);
    in_frame_ = false;
}

size_t SoftRenderer::get_ready(const Prefetch& p, size_t budget, bool& done) {
    const FrameView& crop = frames_.crop(p.sprite, p.frame);
    const bool plain = !p.half && p.tint == kWhite;
    done = true;
    if (crop.w == 0 || crop.h == 0 || (plain && crop.px) || variants_.find(p.sprite, p.frame, p.tint, p.half))
        return 0;
    // Decoding goes a piece at a time, and making the variant is a step of its own,
    // so that no frame does much of the work.
    if (!crop.px) {
        const size_t took = frames_.decode_ahead(p.sprite, p.frame, budget, done);
        if (took == SIZE_MAX || !done) return took;
        done = plain || !crop.px;  // a damaged frame has no variant to make
        return took;
    }
    const size_t before = variants_.bytes();
    if (p.half)
        variants_.halved(p.sprite, p.frame, crop, p.tint);
    else
        variants_.tinted(p.sprite, p.frame, crop, p.tint);
    return variants_.bytes() > before ? variants_.bytes() - before : size_t(crop.w) * size_t(crop.h);
}

void SoftRenderer::prefetch(SpriteId sprite, int frame, double scale, Colour tint) {
    if (reference_) reference_->prefetch(sprite, frame, scale, tint);
    if (!frames_.has(sprite, frame)) return;
    const Prefetch p{sprite, frame, tint & 0xFFFFFF, scale == 0.5};
    // Before the first frame there is no frame to keep smooth: what the game will
    // draw first is got ready at once, while it starts.
    if (!started_) {
        bool done = false;
        while (get_ready(p, SIZE_MAX, done) != SIZE_MAX && !done) {}
        if (done) return;
    }
    prefetch_.push_back(p);
}

}  // namespace sw
