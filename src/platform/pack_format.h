// The baked asset pack: every sprite's frames, cropped to their opaque boxes and
// premultiplied, each frame compressed on its own so the game can read the index at
// start and decode a frame only when it is first drawn; and the text font's glyphs,
// rasterised at build time so every build draws the same text.
//
//   header:  "SWPK", u32 version, u32 sprite count, u32 font count
//   sprite:  u32 name length, name (padded to 4 bytes), i32 width, height,
//            origin x, origin y, box left, top, right, bottom, u32 frame count
//   frame:   i32 crop x, y, width, height, u32 opaque flag,
//            u32 data offset, u32 stored size, u32 raw size
//   font:    u32 name length, name (the font file's name, padded), i32 pixel size,
//            line skip, image height, u32 first character, u32 glyph count,
//            glyph count x (i32 image width, u32 data offset),
//            glyph count x glyph count i16 pen steps (from the glyph of the row to
//            the glyph of the column when it follows it)
//
// A frame's data is one LZ4 block holding its width * height u32 premultiplied ARGB
// pixels followed by height pairs of u16 (first, one-past-last non-transparent x):
// LZ4 because a frame must be decoded within the frame that first draws it.
// A glyph's data is its image as width * height alpha bytes, uncompressed. A line of
// text is the glyph images laid at their pen positions with their alphas or-ed.
// The glyphs' data comes before the frames', so the index and the fonts are the
// file's first bytes: a page can start the game with them and add the frames later.
// Offsets count from the start of the file; every number is little-endian; every
// record starts on a 4-byte boundary.
#pragma once
#include <cstdint>

namespace sw::pack {
constexpr char kMagic[4] = {'S', 'W', 'P', 'K'};
constexpr std::uint32_t kVersion = 3;
}  // namespace sw::pack
