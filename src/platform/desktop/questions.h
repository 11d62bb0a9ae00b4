// The system's yes/no question on a desktop: each open question is a dialog drawn
// over the game in the window, in the plain style of the system's own dialogs rather
// than the game's art. It is answered with the pointer or the keys (Enter is yes,
// Escape no); while one is open it takes the pointer and the keys, so the game
// underneath sees none of them, but the game's frames go on. Stacked questions peek
// out above the newest, which takes the input.
#pragma once
#include <SDL.h>

#include <string>
#include <vector>

#include "../question_queue.h"
#include "overlay_kit.h"

namespace sw {

class DesktopQuestions final : public QuestionQueue {
public:
    DesktopQuestions(Outbox& out, DebugLog& log, CallLog& calls, desktop::OverlayKit& kit);

    // Where the parts of a dialog stand in a window of w x h pixels.
    struct Layout {
        SDL_Rect card, no, yes;
        std::vector<std::string> lines;
        int text_px, line_h, text_top, button_px, hint_px, hint_top, radius;
    };
    Layout layout(const std::string& text, int w, int h);

    // The window side: drawing over the game, and input in window pixels (true = taken).
    void draw(SDL_Renderer* r, int w, int h);
    bool handle(const SDL_Event& e);
    // Changes whenever what draw() shows changes.
    std::uint64_t look() const;

private:
    enum class Button { None, No, Yes };
    void asked(const Open&) override { pressed_ = Button::None; }
    void answered(int) override { pressed_ = Button::None; }
    Button button_at(int x, int y);
    void draw_card(SDL_Renderer* r, const Layout& l, bool top);

    desktop::OverlayKit& kit_;
    int w_ = 0, h_ = 0;  // the window as last drawn; the pointer is hit-tested against it
    Button pressed_ = Button::None, hover_ = Button::None;
    int pressed_id_ = 0;
};

}  // namespace sw
