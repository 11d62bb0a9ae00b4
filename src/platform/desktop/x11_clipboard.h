// The clipboard on an X desktop, kept by the game itself: the share text is offered
// as UTF-8 (UTF8_STRING, text/plain;charset=utf-8) and as Latin-1 (STRING,
// text/plain) to whichever program pastes it, and when the game quits it is handed to
// the desktop's clipboard manager (the freedesktop CLIPBOARD_MANAGER / SAVE_TARGETS
// hand-over), so that it can still be pasted afterwards. A thread of its own, on a
// connection of its own to the X server, answers the requests, so pasting works while
// the game holds still in the background.
#pragma once
#include <memory>
#include <string>

namespace sw::desktop {

class X11Clipboard {
public:
    // A clipboard on the X display of $DISPLAY; nullptr when there is none.
    static std::unique_ptr<X11Clipboard> open();
    // Hands the text to the clipboard manager, if one runs and the text is still the
    // clipboard's, waiting for it at most `kHandOverMs`.
    ~X11Clipboard();
    X11Clipboard(const X11Clipboard&) = delete;
    X11Clipboard& operator=(const X11Clipboard&) = delete;

    static constexpr int kHandOverMs = 2000;

    // Puts the text on the clipboard; false if the game could not take the clipboard.
    bool set_text(const std::string& text);

    struct State;

private:
    explicit X11Clipboard(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace sw::desktop
