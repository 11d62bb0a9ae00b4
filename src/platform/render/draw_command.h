// One drawing call as the compositors keep it, and a frame's calls as a list another
// compositor can replay: the software compositor compares a frame's calls with the
// last frame's to copy what did not change, the GPU draws the window from them, and
// the software compositor redraws them when the game reads a pixel back. Each call
// keeps the blending it was made with.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "../../engine/render.h"

namespace sw {

struct DrawCommand {
    enum class Kind : std::uint8_t { Clear, Sprite, Stretched, Rect, Text, Surface } kind = Kind::Clear;
    Blend blend = Blend::Normal;
    SpriteId sprite = kNoSprite;
    int frame = 0;
    int handle = -1;            // the font, or the surface
    std::uint64_t version = 0;  // a surface's drawing count when it was drawn
    Colour colour = 0;
    // Sprite: x, y, xscale, yscale, angle, alpha. Stretched: x, y, w, h, alpha.
    // Rect: x1, y1, x2, y2, alpha. Clear: alpha. Text: x, y, alpha. Surface: x, y.
    double v[6] = {};
    std::string text;

    bool operator==(const DrawCommand& o) const;
    static DrawCommand make(Kind kind, SpriteId sprite, int frame, Colour colour, std::initializer_list<double> values);
};

using DrawList = std::vector<DrawCommand>;

// Gives one recorded call to a backend, as it was first made.
void replay(const DrawCommand& c, RenderBackend& to);

}  // namespace sw
