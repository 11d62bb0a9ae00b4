// The machine the game runs on: Linux, and a display that is the game window.
#pragma once
#include <functional>

#include "../services.h"

namespace sw {

// The display's width is the window's in pixels (a phone-sized 1080 until there is a window).
class DesktopDevice final : public Device {
public:
    OsType os() override { return OsType::Linux; }
    int display_width() override {
        const int w = window_width ? window_width() : 0;
        return w > 0 ? w : 1080;
    }
    // Gives the window's width in pixels, or 0 if there is none.
    std::function<int()> window_width;
};

}  // namespace sw
