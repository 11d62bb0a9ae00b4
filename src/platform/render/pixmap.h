// Premultiplied ARGB pixels (alpha in the high byte) and the blending loops of the
// software compositor.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sw {

struct Pixmap {
    int w = 0, h = 0;
    std::vector<std::uint32_t> px;
    Pixmap() = default;
    Pixmap(int w_, int h_, std::uint32_t fill = 0) : w(w_), h(h_), px(size_t(w_) * size_t(h_), fill) {}
    std::uint32_t* row(int y) { return px.data() + size_t(y) * size_t(w); }
    const std::uint32_t* row(int y) const { return px.data() + size_t(y) * size_t(w); }
};

// A read-only view of a frame's cropped pixels, with the opaque span of each row so
// that transparent margins are skipped.
struct FrameView {
    int ox = 0, oy = 0, w = 0, h = 0;  // crop rectangle on the sprite's canvas
    const std::uint32_t* px = nullptr;
    const std::uint16_t* spans = nullptr;  // per row: first and one-past-last non-transparent x
    bool opaque = false;                   // every pixel has alpha 255
};

// A frame that owns its pixels and spans, and a view of them.
struct OwnedFrame {
    Pixmap pixels;
    std::vector<std::uint16_t> spans;
    FrameView view;
};

// Colour modulation applied while blending: per-channel factors in 0..255
// (tint times opacity), 255 leaving the channel as it is.
struct Modulate {
    std::uint32_t r = 255, g = 255, b = 255, a = 255;
    bool identity() const { return (r & g & b & a) == 255; }
};

Modulate make_modulate(std::uint32_t tint_colour_value, double alpha);

inline std::uint32_t mul255(std::uint32_t c, std::uint32_t f) {  // c * f / 255, rounded
    const std::uint32_t t = c * f + 128;
    return (t + (t >> 8)) >> 8;
}

inline std::uint32_t modulate(std::uint32_t s, const Modulate& m) {
    return (mul255(s >> 24, m.a) << 24) | (mul255((s >> 16) & 255, m.r) << 16) |
           (mul255((s >> 8) & 255, m.g) << 8) | mul255(s & 255, m.b);
}

// All four channels times k / 255 at once (an opacity on a premultiplied pixel).
inline std::uint32_t scale_all(std::uint32_t s, std::uint32_t k) {
    std::uint32_t rb = (s & 0x00FF00FFu) * k + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    std::uint32_t ag = ((s >> 8) & 0x00FF00FFu) * k + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return rb | ag;
}

// dst = src + dst * (1 - src alpha), both premultiplied.
inline std::uint32_t over(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t sa = s >> 24;
    if (sa == 255) return s;
    if (s == 0) return d;
    return s + scale_all(d, 255 - sa);
}

// The same without branches, for loops the compiler can run four pixels at a time:
// an opaque source scales the destination by 0 and a clear one by 255, which leave
// exactly what `over` returns.
inline std::uint32_t over_flat(std::uint32_t s, std::uint32_t d) { return s + scale_all(d, 255 - (s >> 24)); }

// One translucent premultiplied colour over a run of pixels, exactly `over_flat` on
// each: worked byte by byte in 16 bits, which the compiler runs sixteen bytes at a
// time. No channel can carry into the next: a channel of `p` is at most its alpha,
// and the scaled destination at most 255 less that alpha.
inline void veil_row(std::uint32_t* row, size_t n, std::uint32_t p) {
    const std::uint16_t k = std::uint16_t(255 - (p >> 24));
    std::uint8_t pattern[16];
    for (int i = 0; i < 16; ++i) pattern[i] = std::uint8_t(p >> (8 * (i & 3)));  // little-endian pixels
    auto mix = [k](std::uint8_t d, std::uint8_t c) {  // c + d * k / 255, rounded as mul255
        const std::uint16_t t = std::uint16_t(d * k + 128);
        return std::uint8_t(c + ((t + (t >> 8)) >> 8));
    };
    auto* b = reinterpret_cast<std::uint8_t*>(row);
    const size_t bytes = n * 4;
    size_t i = 0;
    for (; i + 16 <= bytes; i += 16)
        for (size_t j = 0; j < 16; ++j) b[i + j] = mix(b[i + j], pattern[j]);
    for (; i < bytes; ++i) b[i] = mix(b[i], pattern[i & 15]);
}

// dst = dst + src per channel, saturating.
inline std::uint32_t add(std::uint32_t s, std::uint32_t d) {
    std::uint32_t out = 0;
    for (int sh = 0; sh < 32; sh += 8) {
        const std::uint32_t v = ((s >> sh) & 255) + ((d >> sh) & 255);
        out |= (v > 255 ? 255 : v) << sh;
    }
    return out;
}

}  // namespace sw
