// Decompression of the art pack's frames: LZ4 blocks, chosen because a frame must
// come out of the pack within the frame that first draws it, on a phone too.
#pragma once
#include <cstddef>
#include <cstdint>

namespace sw {

// Decodes one LZ4 block from `in` into exactly `out_size` bytes at `out`; false if
// the block is damaged, reaches outside either buffer, or does not fill the output.
bool lz4_decode_exact(const std::uint8_t* in, size_t in_size, std::uint8_t* out, size_t out_size);

}  // namespace sw
