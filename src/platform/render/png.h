// PNG writing for screenshots and saved designs, with no library beneath it, so every
// build (the desktop, the headless runner, the phone's browser) writes the same file.
// Compression is quick rather than tight: a save happens inside one frame.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pixmap.h"

namespace sw {

// The image as a PNG in memory: 8-bit RGB when every pixel is opaque, else RGBA
// with straight alpha.
std::vector<std::uint8_t> encode_png(const Pixmap& premultiplied);
// Writes the PNG to `path` whole or not at all, through a temporary file renamed over
// it (file_store.h), so a full disk never leaves a torn picture there and a link
// planted at `path` is replaced, not followed. The file is the player's alone.
bool write_png(const Pixmap& premultiplied, const std::string& path);
// Whether `data` is a PNG written to its end: the signature, and the IEND chunk last.
bool is_whole_png(std::string_view data);

std::uint32_t unpremultiply(std::uint32_t premultiplied_argb);

}  // namespace sw
