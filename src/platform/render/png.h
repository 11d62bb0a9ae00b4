// PNG writing for screenshots and saved designs, with no library beneath it, so every
// build (the desktop, the headless runner, the phone's browser) writes the same file.
// Compression is quick rather than tight: a save happens inside one frame.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "pixmap.h"

namespace sw {

// The image as a PNG in memory: 8-bit RGB when every pixel is opaque, else RGBA
// with straight alpha.
std::vector<std::uint8_t> encode_png(const Pixmap& premultiplied);
// Writes the PNG to `path`; false if the file cannot be written whole.
bool write_png(const Pixmap& premultiplied, const std::string& path);

std::uint32_t unpremultiply(std::uint32_t premultiplied_argb);

}  // namespace sw
