// The baked asset pack: every sprite's frames, cropped to their opaque boxes and
// premultiplied, so the game loads its art with one read and no decoding.
//
//   header:  "SWPK", u32 version, u32 sprite count, u32 0
//   sprite:  u32 name length, name (padded to 4 bytes), i32 width, height,
//            origin x, origin y, box left, top, right, bottom, u32 frame count
//   frame:   i32 crop x, y, width, height, u32 opaque flag,
//            width * height u32 premultiplied ARGB pixels,
//            height pairs of u16 (first, one-past-last non-transparent x), padded to 4 bytes
//
// Every number is little-endian; every record starts on a 4-byte boundary.
#pragma once
#include <cstdint>

namespace sw::pack {
constexpr char kMagic[4] = {'S', 'W', 'P', 'K'};
constexpr std::uint32_t kVersion = 1;
}  // namespace sw::pack
