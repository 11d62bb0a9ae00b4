/*
 * Turns the head of a dense art file into an index of sprites and frames, and derives that file's
 * path from a pack's. read_index walks the bytes with one cursor, checking counts and lengths
 * against what remains before it allocates or copies, and gives up on the first mismatch.
 */
#include "dense_art.h"

#include <cstring>

namespace sw::dense {

namespace {

// No frame of the game's art comes near this many pixels a side, at any density.
constexpr std::int32_t kMaxSide = 1 << 14;

}  // namespace

std::optional<Index> read_index(const std::uint8_t* bytes, size_t size) {
    size_t at = 0;
    auto u32 = [&](std::uint32_t& out) {
        // The cursor is at most `size` whenever this runs, so the subtraction cannot wrap.
        if (size - at < 4) return false;
        std::memcpy(&out, bytes + at, 4);
        at += 4;
        return true;
    };
    auto i32 = [&](int& out) {
        std::uint32_t v = 0;
        if (!u32(v)) return false;
        out = int(std::int32_t(v));
        return true;
    };
    if (size < 16 || std::memcmp(bytes, kMagic, 4) != 0) return std::nullopt;
    at = 4;
    std::uint32_t version = 0, density = 0, sprites = 0;
    // A sprite takes at least 8 bytes, its name length and frame count, so a larger count is
    // refused before the resize.
    if (!u32(version) || version != kVersion || !u32(density) || density < 1 || density > 8 || !u32(sprites) ||
        sprites > size / 8)
        return std::nullopt;
    Index index;
    index.density = int(density);
    index.sprites.resize(sprites);
    for (Sprite& s : index.sprites) {
        std::uint32_t n = 0, frames = 0;
        if (!u32(n) || n > size - at) return std::nullopt;
        s.name.assign(reinterpret_cast<const char*>(bytes + at), n);
        // Names are padded to 4 bytes: a length of 5 moves the cursor by 8. That may pass the end,
        // hence the check that follows.
        at += (size_t(n) + 3) & ~size_t(3);
        if (at > size || !u32(frames) || frames > (size - at) / 28) return std::nullopt;
        s.frames.resize(frames);
        for (Frame& f : s.frames) {
            std::uint32_t opaque = 0;
            if (!i32(f.ox) || !i32(f.oy) || !i32(f.w) || !i32(f.h) || !u32(opaque) || !u32(f.offset) || !u32(f.size))
                return std::nullopt;
            f.opaque = opaque != 0;
            // Subtracting the offset avoids an overflowing sum, and the side limit keeps w * h
            // within an int. Data must be present exactly when the frame has pixels.
            if (f.ox < 0 || f.oy < 0 || f.w < 0 || f.h < 0 || f.ox > kMaxSide || f.oy > kMaxSide || f.w > kMaxSide ||
                f.h > kMaxSide || f.offset > size || f.size > size - f.offset || (f.size == 0) != (f.w * f.h == 0))
                return std::nullopt;
        }
    }
    return index;
}

std::string path_beside(const std::string& pack_path) {
    const size_t slash = pack_path.find_last_of('/');
    const size_t dot = pack_path.find_last_of('.');
    // A dot in a folder name is no extension: "a.b/pack" becomes "a.b/pack.art".
    const bool has_ext = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (has_ext ? pack_path.substr(0, dot) : pack_path) + ".art";
}

}  // namespace sw::dense
