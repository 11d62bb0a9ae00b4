#include "png.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sw {

std::uint32_t unpremultiply(std::uint32_t p) {
    const std::uint32_t a = p >> 24;
    if (a == 255 || a == 0) return a == 0 ? 0 : p;
    auto un = [&](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (un((p >> 16) & 255) << 16) | (un((p >> 8) & 255) << 8) | un(p & 255);
}

namespace {

const std::array<std::uint32_t, 256>& crc_table() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

std::uint32_t crc32(const std::uint8_t* p, size_t n, std::uint32_t crc = 0) {
    const auto& t = crc_table();
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = t[(crc ^ p[i]) & 255] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t adler32(const std::uint8_t* p, size_t n) {
    std::uint32_t a = 1, b = 0;
    while (n > 0) {
        const size_t block = std::min<size_t>(n, 5552);  // the longest run before the sums can overflow
        for (size_t i = 0; i < block; ++i) {
            a += p[i];
            b += a;
        }
        a %= 65521;
        b %= 65521;
        p += block;
        n -= block;
    }
    return (b << 16) | a;
}

// Bits go out least significant first, as deflate wants them.
class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void put(std::uint32_t bits, int count) {
        acc_ |= std::uint64_t(bits) << fill_;
        fill_ += count;
        while (fill_ >= 8) {
            out_.push_back(std::uint8_t(acc_));
            acc_ >>= 8;
            fill_ -= 8;
        }
    }
    void flush() {
        if (fill_ > 0) out_.push_back(std::uint8_t(acc_));
        acc_ = 0;
        fill_ = 0;
    }

private:
    std::vector<std::uint8_t>& out_;
    std::uint64_t acc_ = 0;
    int fill_ = 0;
};

std::uint32_t reverse_bits(std::uint32_t code, int len) {
    std::uint32_t r = 0;
    for (int i = 0; i < len; ++i) r |= ((code >> i) & 1) << (len - 1 - i);
    return r;
}

// The fixed Huffman code of deflate, bit-reversed for the writer.
struct FixedCodes {
    std::uint16_t lit[288];
    std::uint8_t lit_len[288];
    std::uint8_t dist[30];
    FixedCodes() {
        for (int v = 0; v < 288; ++v) {
            int len;
            std::uint32_t code;
            if (v < 144) len = 8, code = 0x30 + std::uint32_t(v);
            else if (v < 256) len = 9, code = 0x190 + std::uint32_t(v - 144);
            else if (v < 280) len = 7, code = std::uint32_t(v - 256);
            else len = 8, code = 0xC0 + std::uint32_t(v - 280);
            lit[v] = std::uint16_t(reverse_bits(code, len));
            lit_len[v] = std::uint8_t(len);
        }
        for (int d = 0; d < 30; ++d) dist[d] = std::uint8_t(reverse_bits(std::uint32_t(d), 5));
    }
};

constexpr std::uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                           31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint16_t kDistBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                         193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                         6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// One fixed-code block with greedy matching against the latest earlier place of
// the same four bytes: quick, and good enough for flat art.
void deflate_fixed(const std::uint8_t* in, size_t n, std::vector<std::uint8_t>& out) {
    static const FixedCodes codes;
    constexpr int kHashBits = 16;
    constexpr size_t kWindow = 32768, kMaxMatch = 258;
    std::vector<std::int32_t> head(size_t(1) << kHashBits, -1);
    auto hash = [&](size_t i) {
        std::uint32_t v;
        std::memcpy(&v, in + i, 4);
        return (v * 2654435761u) >> (32 - kHashBits);
    };
    std::uint8_t len_code[259];
    for (int c = 0; c < 29; ++c)
        for (int l = kLengthBase[c]; l < (c == 28 ? 259 : kLengthBase[c + 1]); ++l) len_code[l] = std::uint8_t(c);
    auto dist_code = [&](std::uint32_t d) {
        int c = 0;
        while (c < 29 && kDistBase[c + 1] <= d) ++c;
        return c;
    };
    BitWriter bw(out);
    bw.put(1, 1);  // the last block
    bw.put(1, 2);  // fixed codes
    size_t i = 0;
    while (i < n) {
        size_t best = 0, dist = 0;
        if (i + 4 <= n) {
            const std::uint32_t h = hash(i);
            const std::int32_t cand = head[h];
            head[h] = std::int32_t(i);
            if (cand >= 0 && i - size_t(cand) <= kWindow) {
                const size_t limit = std::min(kMaxMatch, n - i);
                size_t l = 0;
                while (l < limit && in[size_t(cand) + l] == in[i + l]) ++l;
                if (l >= 4) best = l, dist = i - size_t(cand);
            }
        }
        if (best == 0) {
            bw.put(codes.lit[in[i]], codes.lit_len[in[i]]);
            ++i;
            continue;
        }
        const int lc = len_code[best];
        bw.put(codes.lit[257 + lc], codes.lit_len[257 + lc]);
        if (kLengthExtra[lc]) bw.put(std::uint32_t(best - kLengthBase[lc]), kLengthExtra[lc]);
        const int dc = dist_code(std::uint32_t(dist));
        bw.put(codes.dist[dc], 5);
        if (kDistExtra[dc]) bw.put(std::uint32_t(dist - kDistBase[dc]), kDistExtra[dc]);
        // Remember a few places inside the match too, so the next rows find it.
        const size_t end = i + best;
        for (size_t j = i + 1; j + 4 <= n && j < end; j += 4) head[hash(j)] = std::int32_t(j);
        i = end;
    }
    bw.put(codes.lit[256], codes.lit_len[256]);
    bw.flush();
}

// Each row gets the filter (none, sub or up) whose output bytes are smallest as
// signed numbers, the usual cheap guess at what compresses best.
std::vector<std::uint8_t> filtered_rows(const Pixmap& pm) {
    const size_t stride = size_t(pm.w) * 4;
    std::vector<std::uint8_t> raw(stride * size_t(pm.h));
    for (int y = 0; y < pm.h; ++y) {
        std::uint8_t* r = raw.data() + size_t(y) * stride;
        const std::uint32_t* src = pm.row(y);
        for (int x = 0; x < pm.w; ++x) {
            const std::uint32_t p = unpremultiply(src[x]);
            r[4 * x] = std::uint8_t(p >> 16);
            r[4 * x + 1] = std::uint8_t(p >> 8);
            r[4 * x + 2] = std::uint8_t(p);
            r[4 * x + 3] = std::uint8_t(p >> 24);
        }
    }
    std::vector<std::uint8_t> out((stride + 1) * size_t(pm.h));
    std::vector<std::uint8_t> sub(stride), up(stride);
    for (int y = 0; y < pm.h; ++y) {
        const std::uint8_t* r = raw.data() + size_t(y) * stride;
        const std::uint8_t* prev = y > 0 ? r - stride : nullptr;
        std::uint32_t cost_none = 0, cost_sub = 0, cost_up = 0;
        for (size_t i = 0; i < stride; ++i) {
            sub[i] = std::uint8_t(r[i] - (i >= 4 ? r[i - 4] : 0));
            up[i] = std::uint8_t(r[i] - (prev ? prev[i] : 0));
            cost_none += std::uint32_t(std::abs(int(std::int8_t(r[i]))));
            cost_sub += std::uint32_t(std::abs(int(std::int8_t(sub[i]))));
            cost_up += std::uint32_t(std::abs(int(std::int8_t(up[i]))));
        }
        std::uint8_t* o = out.data() + size_t(y) * (stride + 1);
        if (cost_sub <= cost_none && cost_sub <= cost_up) {
            o[0] = 1;
            std::memcpy(o + 1, sub.data(), stride);
        } else if (cost_up <= cost_none) {
            o[0] = 2;
            std::memcpy(o + 1, up.data(), stride);
        } else {
            o[0] = 0;
            std::memcpy(o + 1, r, stride);
        }
    }
    return out;
}

void put_be32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int sh = 24; sh >= 0; sh -= 8) out.push_back(std::uint8_t(v >> sh));
}

void put_chunk(std::vector<std::uint8_t>& png, const char type[4], const std::vector<std::uint8_t>& data) {
    put_be32(png, std::uint32_t(data.size()));
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    put_be32(png, crc32(png.data() + start, png.size() - start));
}

}  // namespace

std::vector<std::uint8_t> encode_png(const Pixmap& pm) {
    const std::vector<std::uint8_t> rows = filtered_rows(pm);
    std::vector<std::uint8_t> z{0x78, 0x01};
    z.reserve(rows.size() / 3);
    deflate_fixed(rows.data(), rows.size(), z);
    put_be32(z, adler32(rows.data(), rows.size()));

    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr;
    put_be32(ihdr, std::uint32_t(pm.w));
    put_be32(ihdr, std::uint32_t(pm.h));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, adaptive filters, no interlace
    put_chunk(png, "IHDR", ihdr);
    put_chunk(png, "IDAT", z);
    put_chunk(png, "IEND", {});
    return png;
}

bool write_png(const Pixmap& pm, const std::string& path) {
    if (pm.w <= 0 || pm.h <= 0) return false;
    const std::vector<std::uint8_t> png = encode_png(pm);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    return std::fclose(f) == 0 && written;
}

}  // namespace sw
