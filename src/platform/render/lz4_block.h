// Decompression of the art pack's frames: LZ4 blocks, chosen because a frame must
// come out of the pack within the frame that first draws it, on a phone too.
#pragma once
#include <cstddef>
#include <cstdint>

namespace sw {

// One block decoded a piece at a time, so that decoding ahead can be spread over
// several frames: each step decodes whole sequences until at least `budget` more
// bytes are out or the block ends. A match only reads what is already out.
class Lz4Block {
public:
    enum class State { More, Done, Damaged };
    Lz4Block(const std::uint8_t* in, size_t in_size, std::uint8_t* out, size_t out_size)
        : in_(in), in_size_(in_size), out_(out), out_size_(out_size) {}
    // Done once the block has filled exactly its output; Damaged if it is damaged,
    // reaches outside either buffer, or ends short of filling the output.
    State step(size_t budget);
    size_t written() const { return out_at_; }

private:
    const std::uint8_t* in_;
    size_t in_size_;
    std::uint8_t* out_;
    size_t out_size_;
    size_t in_at_ = 0, out_at_ = 0;
    State state_ = State::More;
};

}  // namespace sw
