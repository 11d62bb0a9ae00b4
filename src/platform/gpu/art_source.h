// Sharper art than the software compositor's, from outside the compositor: on the
// page, frames of the dense art that the browser decodes into textures while the
// game goes on. A frame asked for may not be there yet; the compositor then draws it
// from the software's art, scaled, and asks again on the next frame.
#pragma once
#include <optional>
#include <string>

#include "../../engine/assets.h"
#include "../render/pixmap.h"
#include "gl_api.h"

namespace sw {

// A frame's texture: its crop (`w` x `h` of the density's pixels, at `ox`, `oy` on
// the sprite's canvas) with a clear border of one texel all round, its texels
// premultiplied RGBA.
struct SourceTexture {
    GLuint id = 0;
    int ox = 0, oy = 0, w = 0, h = 0;
    bool opaque = false;  // every texel of the crop
};

class ArtSource {
public:
    virtual ~ArtSource() = default;
    // The art's pixels to a game pixel.
    virtual int density() const = 0;
    // The frame's texture if it is ready; asking may start making it. The texture
    // stays the source's, and stays valid until the compositor's next frame.
    virtual std::optional<SourceTexture> texture(SpriteId sprite, int frame) = 0;
    // Whether a frame not ready may be drawn from the software's art: not while that
    // art has yet to come (the page then shows nothing new until the source's has).
    virtual bool softer_allowed() const { return true; }
    // A line of the game's text at the art's density, in the font the game loaded as
    // `font` at `pixel_size` (its 1x size): white, its alpha in every channel, valid
    // until the next call. Null where the source draws no text; `coming` then says
    // whether it may later (its fonts are on their way), the line being drawn
    // meanwhile from the software's text, scaled.
    virtual const Pixmap* text_line(const std::string& font, int pixel_size, const std::string& line,
                                    bool& coming) {
        (void)font, (void)pixel_size, (void)line;
        coming = false;
        return nullptr;
    }
};

}  // namespace sw
