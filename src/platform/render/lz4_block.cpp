#include "lz4_block.h"

#include <algorithm>
#include <cstring>

namespace sw {

// A block is a run of sequences: a token (literal count in its high nibble, match
// length less four in its low one, 15 meaning "more bytes follow, each adding up to
// 255"), the literals, a two-byte little-endian distance back into the output, and
// the match. The last sequence has literals only.
bool lz4_decode_exact(const std::uint8_t* in, size_t in_size, std::uint8_t* out, size_t out_size) {
    const std::uint8_t* ip = in;
    const std::uint8_t* const in_end = in + in_size;
    std::uint8_t* op = out;
    std::uint8_t* const out_end = out + out_size;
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
    while (ip < in_end) {
        const std::uint8_t token = *ip++;
        const size_t literals = length(token >> 4);
        if (literals == size_t(-1) || literals > size_t(in_end - ip) || literals > size_t(out_end - op)) return false;
        std::memcpy(op, ip, literals);
        ip += literals;
        op += literals;
        if (ip == in_end) break;  // the last sequence
        if (in_end - ip < 2) return false;
        const size_t distance = size_t(ip[0]) | (size_t(ip[1]) << 8);
        ip += 2;
        const size_t extra = length(token & 15);
        if (extra == size_t(-1) || distance == 0 || distance > size_t(op - out)) return false;
        size_t match = extra + 4;
        if (match > size_t(out_end - op)) return false;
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
    return op == out_end;
}

}  // namespace sw
