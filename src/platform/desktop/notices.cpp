/*
 * Holds one notice with a countdown in frames, and draws it and the pause veil over the game.
 * show() restarts the countdown, frame() runs it down and clears the text at zero, and draw() only
 * reads that state. look() packs the same state into one number.
 */
#include "notices.h"

#include <algorithm>

namespace sw {

using desktop::Align;
using desktop::px;
using desktop::Rgba;
using desktop::scale_of;

void DesktopNotices::show(const std::string& text) {
    text_ = text;
    left_ = kShowFrames;
    ++serial_;
    calls_.add("notice " + text);
    log_.line("notice: " + text);
}

void DesktopNotices::frame() {
    if (left_ > 0 && --left_ == 0) text_.clear();
}

std::uint64_t DesktopNotices::look() const {
    const int fade = text_.empty() ? 0 : std::min(left_, kFadeFrames);
    // Bit 0 is the pause, the bits above it the fade (30 at most, so 60 once shifted), and the
    // serial starts at bit 8: serial 2, fade 30, paused gives 512 + 60 + 1 = 573.
    return serial_ << 8 ^ std::uint64_t(fade) << 1 ^ std::uint64_t(paused_);
}

void DesktopNotices::draw(SDL_Renderer* r, int w, int h) {
    const double s = scale_of(w, h);
    if (paused_) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 110);
        SDL_RenderFillRect(r, nullptr);
        const int title = px(26 * s), hint = px(14 * s);
        const int cw = std::min(w - px(24 * s), px(300 * s)), ch = px(104 * s);
        const SDL_Rect card{(w - cw) / 2, (h - ch) / 2, cw, ch};
        kit_.shadow(r, card, px(18 * s), px(12 * s));
        kit_.fill_rounded(r, card, px(18 * s), Rgba{255, 255, 255, 240});
        kit_.text(r, "Paused", w / 2, card.y + px(20 * s), title, Rgba{32, 33, 36, 255}, Align::Centre);
        kit_.text(r, "Click the window to play on", w / 2, card.y + px(64 * s), hint, Rgba{95, 99, 104, 255},
                  Align::Centre);
    }
    if (text_.empty()) return;
    // Full strength until 30 frames are left, then linear: at 15 left it is 0.5, and the box's
    // alpha 112.
    const double fade = std::min(1.0, double(left_) / kFadeFrames);
    const int size = px(15 * s), pad = px(14 * s);
    const int bw = std::min(w - px(20 * s), px(440 * s));
    const auto lines = kit_.wrap(text_, bw - 2 * pad, size);
    const int lh = kit_.line_height(size);
    const int bh = int(lines.size()) * lh + 2 * pad - px(4 * s);
    const SDL_Rect box{(w - bw) / 2, h - bh - px(84 * s), bw, bh};
    kit_.fill_rounded(r, box, px(14 * s), Rgba{32, 33, 36, Uint8(225 * fade)});
    int y = box.y + pad - px(2 * s);
    for (const auto& line : lines) {
        kit_.text(r, line, w / 2, y, size, Rgba{255, 255, 255, Uint8(255 * fade)}, Align::Centre);
        y += lh;
    }
}

}  // namespace sw
