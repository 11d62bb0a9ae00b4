// Decompression of the art pack's frames (zlib streams).
#pragma once
#include <cstddef>
#include <cstdint>

namespace sw {

// Inflates `in` into exactly `out_size` bytes at `out`; false if the stream is
// damaged or does not hold exactly that many bytes.
bool inflate_exact(const std::uint8_t* in, size_t in_size, std::uint8_t* out, size_t out_size);

}  // namespace sw
