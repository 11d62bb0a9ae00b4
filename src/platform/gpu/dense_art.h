// The dense art: every sprite frame baked for a 2x or 3x screen, in a file small
// enough for a phone to download, for the GPU compositor to draw sharp art from. A
// frame is a WebP lossless image of exactly the pixels the same density's pack holds
// (cropped, premultiplied, stored as they are with nothing changed under clear
// pixels), which a browser decodes straight into a texture. The fonts and every
// number the game lays out stay in the packs.
//
//   header:  "SWDA", u32 version, u32 density, u32 sprite count
//   sprite:  u32 name length, name (padded to 4 bytes), u32 frame count
//   frame:   i32 crop x, y, width, height (in the density's pixels),
//            u32 opaque flag, u32 data offset, u32 data size
//
// Sprites come in the order of the pack of the same art, so a sprite's place in
// both is the same. A frame with no pixels has no data. Offsets count from the
// start of the file; every number is little-endian; every record and every frame's
// data starts on a 4-byte boundary.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sw::dense {

constexpr char kMagic[4] = {'S', 'W', 'D', 'A'};
constexpr std::uint32_t kVersion = 1;

struct Frame {
    int ox = 0, oy = 0, w = 0, h = 0;
    bool opaque = false;
    std::uint32_t offset = 0, size = 0;
};

struct Sprite {
    std::string name;
    std::vector<Frame> frames;
};

struct Index {
    int density = 0;
    std::vector<Sprite> sprites;
};

// The index of a whole file in memory; nothing if it is not one or any frame's data
// lies outside it.
std::optional<Index> read_index(const std::uint8_t* bytes, size_t size);

// The file's name beside a pack: silkward@3x.pak has silkward@3x.art.
std::string path_beside(const std::string& pack_path);

}  // namespace sw::dense
