/*
 * Shows the open yes/no questions as a stack of cards and turns pointer and key events into
 * answers for the newest one. Drawing and hit-testing both take their geometry from layout(), so a
 * button answers where it is seen. draw() records the window size that button_at() relies on, so
 * the pointer finds no button before the first draw. The hovered and pressed buttons, set in
 * handle(), feed back into how the top card is drawn and into look().
 */
#include "questions.h"

#include <algorithm>
#include <cmath>

namespace sw {

using desktop::Align;
using desktop::inside;
using desktop::Rgba;

using desktop::px;
using desktop::scale_of;

DesktopQuestions::DesktopQuestions(Outbox& out, DebugLog& log, CallLog& calls, desktop::OverlayKit& kit)
    : QuestionQueue(out, log, calls), kit_(kit) {}

// Works from the text down: the wrapped lines give the card's height, and the card is then
// centred. At 480 x 800 the scale is 1, the card is 400 wide, the text has 400 - 48 = 352 and each
// button (352 - 12) / 2 = 170.
DesktopQuestions::Layout DesktopQuestions::layout(const std::string& text, int w, int h) {
    const double s = scale_of(w, h);
    Layout l{};
    const int pad = px(24 * s);
    // The window's width is the limit only where the scale is held at 0.5: a window 200 wide gives
    // 200 - 16 = 184 instead of 200.
    const int cw = std::min(w - px(32 * s), px(400 * s));
    l.text_px = px(19 * s);
    l.button_px = px(17 * s);
    l.hint_px = px(12 * s);
    l.radius = px(18 * s);
    l.lines = kit_.wrap(text, cw - 2 * pad, l.text_px);
    l.line_h = kit_.line_height(l.text_px);
    const int button_h = px(46 * s), gap = px(12 * s);
    const int text_h = int(l.lines.size()) * l.line_h;
    const int hint_h = kit_.line_height(l.hint_px);
    // This sum repeats the gaps used for by and hint_top below; a gap changed in one place must
    // change in the other, or the hint leaves its place in the card.
    const int ch = pad + text_h + px(22 * s) + button_h + px(10 * s) + hint_h + px(12 * s);
    l.card = {(w - cw) / 2, (h - ch) / 2, cw, ch};
    l.text_top = l.card.y + pad;
    const int by = l.text_top + text_h + px(22 * s);
    const int bw = (cw - 2 * pad - gap) / 2;
    l.no = {l.card.x + pad, by, bw, button_h};
    // Placed from the right edge, so an odd pixel lost in halving goes into the gap between the
    // buttons.
    l.yes = {l.card.x + cw - pad - bw, by, bw, button_h};
    l.hint_top = by + button_h + px(10 * s);
    return l;
}

void DesktopQuestions::draw_card(SDL_Renderer* r, const Layout& l, bool top) {
    kit_.shadow(r, l.card, l.radius, top ? px(14 * scale_of(w_, h_)) : 4);
    kit_.fill_rounded(r, l.card, l.radius, Rgba{255, 255, 255, 255});
    const int cx = l.card.x + l.card.w / 2;
    int y = l.text_top;
    for (const auto& line : l.lines) {
        kit_.text(r, line, cx, y, l.text_px, Rgba{32, 33, 36, 255}, Align::Centre);
        y += l.line_h;
    }
    auto button = [&](const SDL_Rect& b, Button which, const char* label, Rgba fill, Rgba ink) {
        // Only the top card reacts to the pointer. Being pressed wins over being hovered, and each
        // channel stops at 0: a pressed Yes goes from 26, 115, 232 to 0, 81, 198.
        if (top && (hover_ == which || pressed_ == which)) {
            const int d = pressed_ == which ? 34 : 16;
            fill = {Uint8(std::max(0, fill.r - d)), Uint8(std::max(0, fill.g - d)), Uint8(std::max(0, fill.b - d)),
                    255};
        }
        kit_.fill_rounded(r, b, b.h / 2, fill);
        const int th = kit_.line_height(l.button_px);
        kit_.text(r, label, b.x + b.w / 2, b.y + (b.h - th) / 2, l.button_px, ink, Align::Centre);
    };
    button(l.no, Button::No, "No", Rgba{236, 239, 243, 255}, Rgba{60, 64, 67, 255});
    button(l.yes, Button::Yes, "Yes", Rgba{26, 115, 232, 255}, Rgba{255, 255, 255, 255});
    kit_.text(r, "Enter: Yes     Esc: No", cx, l.hint_top, l.hint_px, Rgba{128, 134, 139, 255}, Align::Centre);
}

void DesktopQuestions::draw(SDL_Renderer* r, int w, int h) {
    // Recorded even with nothing open, so a question that arrives later can be hit-tested at once.
    w_ = w;
    h_ = h;
    if (open().empty()) return;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 120);
    SDL_RenderFillRect(r, nullptr);
    // Older questions peek out above the newest, each a little higher, whatever their size.
    const double s = scale_of(w, h);
    const int n = int(open().size());
    const Layout newest = layout(open().back().text, w, h);
    // At most three older cards, drawn oldest first so that newer ones cover them: with six open,
    // indexes 2 to 4.
    for (int i = std::max(0, n - 4); i < n - 1; ++i) {
        Layout l = layout(open()[size_t(i)].text, w, h);
        // How far to raise this card so its top stands 16 scaled pixels above the next per step.
        // With the newest at 300, scale 1 and two steps, the target is 268; a card laid out at 280
        // moves up 12. Every vertical position in the layout has to move with it.
        const int up = l.card.y - (newest.card.y - px(16 * s) * (n - 1 - i));
        l.card.y -= up;
        l.text_top -= up;
        l.no.y -= up;
        l.yes.y -= up;
        l.hint_top -= up;
        draw_card(r, l, false);
    }
    // A second dimming falls on the older cards too, so it must come before the newest is drawn.
    if (n > 1) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 70);
        SDL_RenderFillRect(r, nullptr);
    }
    draw_card(r, newest, true);
}

DesktopQuestions::Button DesktopQuestions::button_at(int x, int y) {
    if (open().empty() || w_ <= 0 || h_ <= 0) return Button::None;
    const Layout l = layout(open().back().text, w_, h_);
    if (inside(l.yes, x, y)) return Button::Yes;
    if (inside(l.no, x, y)) return Button::No;
    return Button::None;
}

std::uint64_t DesktopQuestions::look() const {
    const std::uint64_t top = open().empty() ? 0 : std::uint64_t(open().back().id);
    // Packs the count from bit 48, the newest id from bit 8, the hovered button from bit 4 and the
    // pressed one lowest. Two open, newest id 5, Yes hovered: 2 << 48 plus 0x520.
    return std::uint64_t(open().size()) << 48 ^ top << 8 ^ std::uint64_t(hover_) << 4 ^ std::uint64_t(pressed_);
}

bool DesktopQuestions::handle(const SDL_Event& e) {
    if (open().empty()) return false;
    switch (e.type) {
        case SDL_KEYDOWN: {
            const SDL_Keycode k = e.key.keysym.sym;
            if (k == SDLK_F11) return false;  // the window's fullscreen key still works
            // A held key is swallowed, so one long press of Enter cannot answer several stacked
            // questions.
            if (e.key.repeat) return true;
            if (k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_RETURN2) answer(open().back().id, true);
            else if (k == SDLK_ESCAPE || k == SDLK_AC_BACK || k == SDLK_BACKSPACE) answer(open().back().id, false);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                pressed_ = button_at(e.button.x, e.button.y);
                // The question is remembered with the button, so a release cannot answer a
                // different one that has come to the top since.
                pressed_id_ = open().back().id;
            }
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) {
                // A button answers when the press and the release are both on it.
                const Button at = button_at(e.button.x, e.button.y);
                const Button was = pressed_;
                // Cleared whatever the outcome, so a release away from the button cancels the
                // press.
                pressed_ = Button::None;
                if (was != Button::None && at == was && pressed_id_ == open().back().id)
                    answer(open().back().id, at == Button::Yes);
            }
            return true;
        case SDL_MOUSEMOTION:
            hover_ = button_at(e.motion.x, e.motion.y);
            return true;
        // Taken without effect, so the game does not get half of a gesture or typed text meant for
        // the dialog.
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
        case SDL_TEXTEDITING:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
        case SDL_MULTIGESTURE:
            return true;
        default:
            return false;
    }
}

}  // namespace sw
