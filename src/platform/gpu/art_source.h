// Sharper art than the software compositor's, from outside the compositor: on the
// page, frames of the dense art that the browser decodes into textures while the
// game goes on. A frame asked for may not be there yet; the compositor then draws it
// from the software's art, scaled, and asks again on the next frame.
#pragma once
#include <optional>

#include "../../engine/assets.h"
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
};

}  // namespace sw
