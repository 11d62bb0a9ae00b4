/*
 * Builds, compares and replays recorded drawing calls. What each number in v means depends on the
 * kind, so the callers of make and replay must agree on the order.
 */
#include "draw_command.h"

#include <algorithm>
#include <cstring>

namespace sw {

bool DrawCommand::operator==(const DrawCommand& o) const {
    // The numbers are compared as bytes, so 0.0 and -0.0 count as different. All six take part,
    // which works because make leaves the unused ones at zero.
    return kind == o.kind && blend == o.blend && sprite == o.sprite && frame == o.frame && handle == o.handle &&
           version == o.version && colour == o.colour && std::memcmp(v, o.v, sizeof v) == 0 && text == o.text;
}

DrawCommand DrawCommand::make(Kind kind, SpriteId sprite, int frame, Colour colour,
                              std::initializer_list<double> values) {
    DrawCommand c;
    c.kind = kind;
    c.sprite = sprite;
    c.frame = frame;
    c.colour = colour;
    // Values past the sixth are dropped. Blend, handle, version and text stay at their defaults
    // for the caller to fill in.
    std::copy(values.begin(), values.begin() + std::min<size_t>(values.size(), 6), c.v);
    return c;
}

void replay(const DrawCommand& c, RenderBackend& to) {
    to.set_blend(c.blend);
    switch (c.kind) {
    case DrawCommand::Kind::Clear: to.clear(c.colour, c.v[0]); break;
    case DrawCommand::Kind::Sprite:
        to.draw_sprite(SpriteDraw{c.sprite, c.frame, c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.colour, c.v[5]});
        break;
    case DrawCommand::Kind::Stretched:
        to.draw_stretched(c.sprite, c.frame, c.v[0], c.v[1], c.v[2], c.v[3], c.colour, c.v[4]);
        break;
    case DrawCommand::Kind::Rect: to.fill_rect(c.v[0], c.v[1], c.v[2], c.v[3], c.colour, c.v[4]); break;
    case DrawCommand::Kind::Text: to.draw_text_line(c.handle, c.text, c.v[0], c.v[1], c.colour, c.v[2]); break;
    case DrawCommand::Kind::Surface: to.draw_surface(c.handle, c.v[0], c.v[1]); break;
    }
}

}  // namespace sw
