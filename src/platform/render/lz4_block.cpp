#include "lz4_block.h"

#include <algorithm>
#include <cstring>

namespace sw {

// A block is a run of sequences: a token (literal count in its high nibble, match
// length less four in its low one, 15 meaning "more bytes follow, each adding up to
// 255"), the literals, a two-byte little-endian distance back into the output, and
// the match. The last sequence has literals only.
Lz4Block::State Lz4Block::step(size_t budget) {
    if (state_ != State::More) return state_;
    const std::uint8_t* ip = in_ + in_at_;
    const std::uint8_t* const in_end = in_ + in_size_;
    std::uint8_t* op = out_ + out_at_;
    std::uint8_t* const out = out_;
    std::uint8_t* const out_end = out_ + out_size_;
    std::uint8_t* const stop = size_t(out_end - op) > budget ? op + budget : out_end;
    const size_t out_size = out_size_;
    auto length = [&](size_t n) -> size_t {
        if (n != 15) return n;
        for (;;) {
            if (ip >= in_end) return size_t(-1);
            const std::uint8_t b = *ip++;
            n += b;
            if (b != 255) return n;
            if (n > out_size) return size_t(-1);
        }
    };
    auto damaged = [&] { return state_ = State::Damaged; };
    if (in_size_ == 0) return damaged();  // a block holds at least its last token
    // A step that may reach the end of the output reads the block to its end.
    while (ip < in_end && (op < stop || stop == out_end)) {
        const std::uint8_t token = *ip++;
        const size_t literals = length(token >> 4);
        if (literals == size_t(-1) || literals > size_t(in_end - ip) || literals > size_t(out_end - op)) return damaged();
        std::memcpy(op, ip, literals);
        ip += literals;
        op += literals;
        if (ip == in_end) {
            if (token & 15) return damaged();  // the last sequence has literals only
            break;
        }
        if (in_end - ip < 2) return damaged();
        const size_t distance = size_t(ip[0]) | (size_t(ip[1]) << 8);
        ip += 2;
        const size_t extra = length(token & 15);
        if (extra == size_t(-1) || distance == 0 || distance > size_t(op - out)) return damaged();
        size_t match = extra + 4;
        if (match > size_t(out_end - op)) return damaged();
        // A match may overlap its own output (a repeated pixel): copy it in pieces that
        // double, each reading only what is already written.
        const std::uint8_t* from = op - distance;
        size_t ready = distance;
        while (match > 0) {
            const size_t n = std::min(match, ready);
            std::memcpy(op, from, n);
            op += n;
            match -= n;
            ready += n;
        }
    }
    in_at_ = size_t(ip - in_);
    out_at_ = size_t(op - out_);
    if (ip < in_end) return State::More;
    return state_ = op == out_end ? State::Done : State::Damaged;
}

}  // namespace sw
