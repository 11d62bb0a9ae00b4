#include "png.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

#include "../file_store.h"

namespace sw {

std::uint32_t unpremultiply(std::uint32_t p) {
    const std::uint32_t a = p >> 24;
    if (a == 255 || a == 0) return a == 0 ? 0 : p;
    auto un = [&](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (un((p >> 16) & 255) << 16) | (un((p >> 8) & 255) << 8) | un(p & 255);
}

namespace {

// CRC-32 a word at a time ("slicing by four").
const std::array<std::array<std::uint32_t, 256>, 4>& crc_tables() {
    static const auto tables = [] {
        std::array<std::array<std::uint32_t, 256>, 4> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][n] = c;
        }
        for (std::uint32_t n = 0; n < 256; ++n)
            for (int k = 1; k < 4; ++k) t[size_t(k)][n] = (t[size_t(k - 1)][n] >> 8) ^ t[0][t[size_t(k - 1)][n] & 255];
        return t;
    }();
    return tables;
}

std::uint32_t crc32(const std::uint8_t* p, size_t n) {
    const auto& t = crc_tables();
    std::uint32_t crc = ~0u;
    for (; n >= 4; n -= 4, p += 4) {
        std::uint32_t w;
        std::memcpy(&w, p, 4);
        crc ^= w;
        crc = t[3][crc & 255] ^ t[2][(crc >> 8) & 255] ^ t[1][(crc >> 16) & 255] ^ t[0][crc >> 24];
    }
    for (; n > 0; --n, ++p) crc = t[0][(crc ^ *p) & 255] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t adler32(const std::uint8_t* p, size_t n) {
    std::uint32_t a = 1, b = 0;
    while (n > 0) {
        size_t block = std::min<size_t>(n, 5552);  // the longest run before the sums can overflow
        n -= block;
        for (; block >= 16; block -= 16, p += 16) {
            std::uint32_t sum = 0, weighted = 0;
            for (int k = 0; k < 16; ++k) {
                sum += p[k];
                weighted += std::uint32_t(16 - k) * p[k];
            }
            b += 16 * a + weighted;
            a += sum;
        }
        for (; block > 0; --block, ++p) {
            a += *p;
            b += a;
        }
        a %= 65521;
        b %= 65521;
    }
    return (b << 16) | a;
}

// The checksum of two runs one after the other, from each run's own: the byte sums
// add (each began at 1), and every byte of the first run counts once more for each
// byte of the second.
std::uint32_t adler32_joined(std::uint32_t first, std::uint32_t second, size_t second_size) {
    constexpr std::uint64_t kMod = 65521;
    const std::uint64_t a1 = first & 0xFFFF, b1 = first >> 16, a2 = second & 0xFFFF, b2 = second >> 16;
    const std::uint64_t a = (a1 + a2 + kMod - 1) % kMod;
    const std::uint64_t b = (b1 + b2 + (second_size % kMod) * ((a1 + kMod - 1) % kMod)) % kMod;
    return std::uint32_t((b << 16) | a);
}

// Bits go out least significant first, as deflate wants them, into a buffer the
// caller has made large enough.
class BitWriter {
public:
    explicit BitWriter(std::uint8_t* out) : out_(out) {}
    void put(std::uint32_t bits, int count) {
        acc_ |= std::uint64_t(bits) << fill_;
        fill_ += count;
        if (fill_ >= 32) {
            const std::uint32_t word = std::uint32_t(acc_);
            std::memcpy(out_, &word, 4);  // little-endian, as the bit order wants
            out_ += 4;
            acc_ >>= 32;
            fill_ -= 32;
        }
    }
    void align() { fill_ = (fill_ + 7) & ~7; }
    std::uint8_t* finish() {
        while (fill_ > 0) {
            *out_++ = std::uint8_t(acc_);
            acc_ >>= 8;
            fill_ -= 8;
        }
        return out_;
    }

private:
    std::uint8_t* out_;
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

// What filtering and deflating a band of the picture works in, kept from one picture
// to the next (a save must not pay for fresh pages) and sized before the band's
// thread starts, so that thread allocates nothing.
struct DeflateScratch {
    static constexpr int kHashBits = 14;  // a band is a quarter of the picture
    std::vector<std::int32_t> head;
    std::vector<std::uint8_t> bits;
    std::vector<std::uint8_t> lines[2];  // a row's bytes and the row's above, unfiltered
    size_t size = 0;          // bytes of `bits` the band took
    std::uint32_t adler = 0;  // of the band's input
    void make_room(size_t input, size_t stride) {
        head.resize(size_t(1) << kHashBits);
        // Fixed codes take at most 9 bits a byte; a little more for the block's ends.
        if (bits.size() < input + input / 8 + 64) bits.resize(input + input / 8 + 64);
        for (auto& l : lines) l.resize(stride);
    }
};

// One fixed-code block with greedy matching against the latest earlier place of
// the same four bytes: quick, and good enough for flat art. A block that is not the
// last ends on a byte boundary (an empty stored block follows it), so the next
// part's block can be written on its own and simply follow it.
void deflate_fixed(const std::uint8_t* in, size_t n, bool last, DeflateScratch& scratch) {
    static const FixedCodes codes;
    constexpr int kHashBits = DeflateScratch::kHashBits;
    constexpr size_t kWindow = 32768, kMaxMatch = 258;
    std::vector<std::int32_t>& head = scratch.head;
    std::vector<std::uint8_t>& bits = scratch.bits;
    head.assign(size_t(1) << kHashBits, -1);
    auto hash = [&](size_t i) {
        std::uint32_t v;
        std::memcpy(&v, in + i, 4);
        return (v * 2654435761u) >> (32 - kHashBits);
    };
    static const auto len_code = [] {
        std::array<std::uint8_t, 259> t{};
        for (int c = 0; c < 29; ++c)
            for (int l = kLengthBase[c]; l < (c == 28 ? 259 : kLengthBase[c + 1]); ++l) t[size_t(l)] = std::uint8_t(c);
        return t;
    }();
    static const auto dist_code = [] {  // for distances 1..512 directly, above by their top bits
        std::array<std::uint8_t, 1024> t{};
        for (std::uint32_t d = 1; d <= 32768; ++d) {
            int c = 0;
            while (c < 29 && kDistBase[c + 1] <= d) ++c;
            if (d <= 512) t[d] = std::uint8_t(c);
            else t[512 + ((d - 1) >> 7)] = std::uint8_t(c);
        }
        return t;
    }();
    BitWriter bw(bits.data());
    bw.put(last ? 1 : 0, 1);
    bw.put(1, 2);  // fixed codes
    size_t i = 0, misses = 0;
    while (i < n) {
        size_t best = 0, dist = 0;
        if (i + 4 <= n) {
            const std::uint32_t h = hash(i);
            const std::int32_t cand = head[h];
            head[h] = std::int32_t(i);
            if (cand >= 0 && i - size_t(cand) <= kWindow) {
                const size_t limit = std::min(kMaxMatch, n - i);
                const std::uint8_t* a = in + cand;
                const std::uint8_t* b = in + i;
                size_t l = 0;
                while (l + 8 <= limit) {
                    std::uint64_t x, y;
                    std::memcpy(&x, a + l, 8);
                    std::memcpy(&y, b + l, 8);
                    if (x != y) {
                        l += size_t(__builtin_ctzll(x ^ y)) / 8;
                        break;
                    }
                    l += 8;
                }
                if (l + 8 > limit)
                    while (l < limit && a[l] == b[l]) ++l;
                if (l >= 4) best = l, dist = i - size_t(cand);
            }
        }
        if (best == 0) {
            // Deep in bytes that match nothing earlier, look less often.
            const size_t step = 1 + (misses++ >> 5);
            for (size_t k = 0; k < step && i < n; ++k, ++i) bw.put(codes.lit[in[i]], codes.lit_len[in[i]]);
            continue;
        }
        misses = 0;
        const int lc = len_code[best];
        bw.put(codes.lit[257 + lc], codes.lit_len[257 + lc]);
        if (kLengthExtra[lc]) bw.put(std::uint32_t(best - kLengthBase[lc]), kLengthExtra[lc]);
        const int dc = dist <= 512 ? dist_code[dist] : dist_code[512 + ((dist - 1) >> 7)];
        bw.put(codes.dist[dc], 5);
        if (kDistExtra[dc]) bw.put(std::uint32_t(dist - kDistBase[dc]), kDistExtra[dc]);
        // Remember a few places inside the match too, so the rows below find them.
        const size_t end = i + best;
        for (size_t j = i + 1; j + 4 <= n && j < end && j < i + 64; j += 8) head[hash(j)] = std::int32_t(j);
        i = end;
    }
    bw.put(codes.lit[256], codes.lit_len[256]);
    if (!last) {
        bw.put(0, 3);        // not the last, stored: its length follows on a byte boundary
        bw.align();
        bw.put(0xFFFF0000u, 32);  // no bytes (the length and its complement)
    }
    scratch.size = size_t(bw.finish() - bits.data());
    scratch.adler = adler32(in, n);
}

// Every row is filtered by the one above ("up"): screenshots of the game are
// smooth from row to row, and one filter for all rows keeps this quick. An image
// with no translucent pixel (every screenshot and saved design) goes out as RGB.
// Rows [y0, y1) go to their place in `out`, which holds every row.
void filter_rows(const Pixmap& pm, int channels, int y0, int y1, std::vector<std::uint8_t>& out,
                 std::vector<std::uint8_t> (&rows)[2]) {
    const size_t stride = size_t(pm.w) * size_t(channels);
    auto pixels = [&](int y, std::uint8_t* r) {
        const std::uint32_t* src = pm.row(y);
        if (channels == 3) {
            for (int x = 0; x < pm.w; ++x) {
                r[3 * x] = std::uint8_t(src[x] >> 16);
                r[3 * x + 1] = std::uint8_t(src[x] >> 8);
                r[3 * x + 2] = std::uint8_t(src[x]);
            }
        } else {
            for (int x = 0; x < pm.w; ++x) {
                const std::uint32_t p = (src[x] >> 24) == 255 ? src[x] : unpremultiply(src[x]);
                r[4 * x] = std::uint8_t(p >> 16);
                r[4 * x + 1] = std::uint8_t(p >> 8);
                r[4 * x + 2] = std::uint8_t(p);
                r[4 * x + 3] = std::uint8_t(p >> 24);
            }
        }
    };
    if (y0 == 0)
        std::fill(rows[0].begin(), rows[0].end(), 0);  // above the top row: nothing
    else
        pixels(y0 - 1, rows[y0 & 1].data());  // the row above the band's first
    for (int y = y0; y < y1; ++y) {
        std::uint8_t* r = rows[(y + 1) & 1].data();
        const std::uint8_t* prev = rows[y & 1].data();
        pixels(y, r);
        std::uint8_t* o = out.data() + size_t(y) * (stride + 1);
        o[0] = 2;
        for (size_t i = 0; i < stride; ++i) o[1 + i] = std::uint8_t(r[i] - prev[i]);
    }
}

void put_be32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int sh = 24; sh >= 0; sh -= 8) out.push_back(std::uint8_t(v >> sh));
}

// A chunk whose data the caller appends after `begin_chunk` and closes with `end_chunk`.
size_t begin_chunk(std::vector<std::uint8_t>& png, const char type[4]) {
    put_be32(png, 0);
    png.insert(png.end(), type, type + 4);
    return png.size() - 8;
}

void end_chunk(std::vector<std::uint8_t>& png, size_t at) {
    const std::uint32_t length = std::uint32_t(png.size() - at - 8);
    for (int k = 0; k < 4; ++k) png[at + size_t(k)] = std::uint8_t(length >> (24 - 8 * k));
    put_be32(png, crc32(png.data() + at + 4, png.size() - at - 4));
}

}  // namespace

std::vector<std::uint8_t> encode_png(const Pixmap& pm) {
    bool opaque = true;
    for (size_t i = 0; i < pm.px.size() && opaque; ++i) opaque = (pm.px[i] >> 24) == 255;
    const int channels = opaque ? 3 : 4;
    const size_t row_bytes = size_t(pm.w) * size_t(channels) + 1;
    // The picture is filtered and deflated in bands of rows, each on a thread of its
    // own where there are cores for it: a save happens inside a frame. The bands are
    // the same however many run at once, so every build writes the same file.
    constexpr int kBands = 4;
    static std::mutex busy;
    const std::lock_guard<std::mutex> hold(busy);
    static std::vector<std::uint8_t> rows;
    static DeflateScratch bands[kBands];
    rows.resize(row_bytes * size_t(pm.h));
    auto first_row = [&](int k) { return int(std::int64_t(pm.h) * k / kBands); };
    for (int k = 0; k < kBands; ++k)
        bands[k].make_room(size_t(first_row(k + 1) - first_row(k)) * row_bytes, row_bytes - 1);
    auto band = [&](int k) {
        const int y0 = first_row(k), y1 = first_row(k + 1);
        filter_rows(pm, channels, y0, y1, rows, bands[k].lines);
        deflate_fixed(rows.data() + size_t(y0) * row_bytes, size_t(y1 - y0) * row_bytes, k == kBands - 1, bands[k]);
    };
    static const int cores = int(std::thread::hardware_concurrency());
    int helpers = std::clamp(cores, 1, kBands) - 1;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    helpers = 0;  // a page without shared memory has no threads
#endif
    if (pm.h < 64) helpers = 0;
    // Helper h deflates bands h + 1, h + 1 + helpers + 1, ...; this thread takes the rest.
    std::vector<std::thread> threads;
    for (int h = 0; h < helpers; ++h) {
        try {
            threads.emplace_back([&, h] {
                for (int k = h + 1; k < kBands; k += helpers + 1) band(k);
            });
        } catch (const std::system_error&) {  // no thread to be had: its bands are done here
            for (int k = h + 1; k < kBands; k += helpers + 1) band(k);
        }
    }
    for (int k = 0; k < kBands; k += helpers + 1) band(k);
    for (std::thread& t : threads) t.join();
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    size_t deflated = 0;
    for (const DeflateScratch& d : bands) deflated += d.size;
    png.reserve(deflated + 256);
    size_t chunk = begin_chunk(png, "IHDR");
    put_be32(png, std::uint32_t(pm.w));
    put_be32(png, std::uint32_t(pm.h));
    png.insert(png.end(), {8, std::uint8_t(opaque ? 2 : 6), 0, 0, 0});  // 8-bit RGB or RGBA, deflate, no interlace
    end_chunk(png, chunk);
    chunk = begin_chunk(png, "IDAT");
    png.insert(png.end(), {0x78, 0x01});
    std::uint32_t adler = 1;  // of no bytes
    for (int k = 0; k < kBands; ++k) {
        png.insert(png.end(), bands[k].bits.data(), bands[k].bits.data() + bands[k].size);
        adler = adler32_joined(adler, bands[k].adler, size_t(first_row(k + 1) - first_row(k)) * row_bytes);
    }
    put_be32(png, adler);
    end_chunk(png, chunk);
    end_chunk(png, begin_chunk(png, "IEND"));
    return png;
}

bool write_png(const Pixmap& pm, const std::string& path) {
    if (pm.w <= 0 || pm.h <= 0) return false;
    // A picture goes into a folder that is there; it does not make one.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code ec;
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) return false;
    const std::vector<std::uint8_t> png = encode_png(pm);
    return replace_file(path, std::string(png.begin(), png.end()));
}

bool is_whole_png(std::string_view data) {
    static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    static constexpr std::string_view kEnd("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
    return data.size() >= kSignature.size() + kEnd.size() && data.substr(0, kSignature.size()) == kSignature &&
           data.substr(data.size() - kEnd.size()) == kEnd;
}

}  // namespace sw
