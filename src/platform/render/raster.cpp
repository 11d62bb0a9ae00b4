#include "raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sw {

Modulate make_modulate(std::uint32_t tint, double alpha) {
    const double a = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha);
    const std::uint32_t am = std::uint32_t(std::lround(a * 255));
    return Modulate{mul255(tint & 255, am), mul255((tint >> 8) & 255, am), mul255((tint >> 16) & 255, am), am};
}

std::uint32_t premultiply(std::uint32_t argb) {
    const std::uint32_t a = argb >> 24;
    if (a == 255) return argb;
    if (a == 0) return 0;
    return (a << 24) | (mul255((argb >> 16) & 255, a) << 16) | (mul255((argb >> 8) & 255, a) << 8) |
           mul255(argb & 255, a);
}

std::uint32_t colour_to_argb(Colour c, double alpha) {
    const std::uint32_t a = std::uint32_t(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
    const std::uint32_t r = colour_red(c), g = colour_green(c), b = colour_blue(c);
    return (a << 24) | (mul255(r, a) << 16) | (mul255(g, a) << 8) | mul255(b, a);
}

namespace {

// Bilinear blend of four premultiplied pixels with weights in 1/256ths, two
// channels at a time in 32-bit lanes of a 64-bit word: per channel, exactly
// ((c00 (256 - wx) + c10 wx) (256 - wy) + (c01 (256 - wx) + c11 wx) wy + 32768) >> 16.
inline std::uint32_t bilerp(std::uint32_t p00, std::uint32_t p10, std::uint32_t p01, std::uint32_t p11,
                            std::uint32_t wx, std::uint32_t wy) {
    auto even = [](std::uint32_t p) { return std::uint64_t(p & 0xFFu) | (std::uint64_t(p & 0xFF0000u) << 16); };
    auto odd = [](std::uint32_t p) { return std::uint64_t((p >> 8) & 0xFFu) | (std::uint64_t(p >> 24) << 32); };
    const std::uint64_t ix = 256 - wx, iy = 256 - wy;
    const std::uint64_t e = (even(p00) * ix + even(p10) * wx) * iy + (even(p01) * ix + even(p11) * wx) * wy +
                            0x0000800000008000ull;
    const std::uint64_t o = (odd(p00) * ix + odd(p10) * wx) * iy + (odd(p01) * ix + odd(p11) * wx) * wy +
                            0x0000800000008000ull;
    return std::uint32_t((e >> 16) & 0xFF) | (std::uint32_t((e >> 48) & 0xFF) << 16) |
           (std::uint32_t((o >> 16) & 0xFF) << 8) | (std::uint32_t((o >> 48) & 0xFF) << 24);
}

// Bilinear sample of premultiplied pixels at (u, v) in pixel-centre coordinates,
// clamped to the edge pixels (the caller decides coverage, so edges stay crisp).
std::uint32_t sample(const FrameView& f, double u, double v) {
    const double fu = std::floor(u), fv = std::floor(v);
    const int x0 = int(fu), y0 = int(fv);
    const std::uint32_t wx = std::uint32_t((u - fu) * 256), wy = std::uint32_t((v - fv) * 256);
    auto px = [&](int x, int y) -> std::uint32_t {
        x = x < 0 ? 0 : (x >= f.w ? f.w - 1 : x);
        y = y < 0 ? 0 : (y >= f.h ? f.h - 1 : y);
        return f.px[size_t(y) * size_t(f.w) + size_t(x)];
    };
    const std::uint32_t p00 = px(x0, y0), p10 = px(x0 + 1, y0), p01 = px(x0, y0 + 1), p11 = px(x0 + 1, y0 + 1);
    if ((p00 | p10 | p01 | p11) == 0) return 0;
    return bilerp(p00, p10, p01, p11, wx, wy);
}

// The screen box a frame's crop covers drawn at (x, y) about its origin (ox, oy),
// scaled and turned counter-clockwise by `angle` degrees.
struct ScreenBox {
    double minx = 1e18, miny = 1e18, maxx = -1e18, maxy = -1e18;
};
ScreenBox screen_box(const FrameView& f, double x, double y, double ox, double oy, double xs, double ys, double angle) {
    const double rad = angle * M_PI / 180.0;
    const double c = std::cos(rad), s = std::sin(rad);
    // canvas point (u, v) -> screen: (x, y) + R * ((u - ox) * xs, (v - oy) * ys), counter-clockwise on screen
    ScreenBox b;
    for (auto [u, v] : {std::pair<double, double>{f.ox, f.oy}, {f.ox + f.w, f.oy}, {f.ox, f.oy + f.h},
                        {f.ox + f.w, f.oy + f.h}}) {
        const double dx = (u - ox) * xs, dy = (v - oy) * ys;
        const double sx = x + c * dx + s * dy, sy = y - s * dx + c * dy;
        b.minx = std::min(b.minx, sx); b.maxx = std::max(b.maxx, sx);
        b.miny = std::min(b.miny, sy); b.maxy = std::max(b.maxy, sy);
    }
    return b;
}

// The unrotated case of `draw_transformed`, with the same sample places and weights: a
// row's v and a column's u do not change across the draw, so the clamped source
// columns, rows and weights are worked out once, not at every pixel.
void scaled(Pixmap& t, const FrameView& f, double x, double y, double ox, double oy, double xs, double ys, int x0,
            int x1, int y0, int y1, const Modulate& m, Blend blend, ScaleScratch& scratch) {
    const bool plain = m.identity();
    // Per column: the source columns of the two taps and the right one's weight
    // (bit 31 set for a column outside the frame).
    using Column = ScaleScratch::Column;
    std::vector<Column>& columns = scratch.columns;
    columns.clear();
    int first = x1, last = x0;
    {
        const double du_dx = 1 / xs;
        double u = (x0 + 0.5 - x) / xs + ox - f.ox - 0.5;
        for (int px = x0; px < x1; ++px, u += du_dx) {
            Column col{0, 0, 0};
            if (!(u < -0.5 || u >= f.w - 0.5)) {
                const double fu = std::floor(u);
                const int c0 = int(fu);
                col.a = std::uint32_t(std::clamp(c0, 0, f.w - 1));
                col.b = std::uint32_t(std::clamp(c0 + 1, 0, f.w - 1));
                col.w = std::uint32_t((u - fu) * 256);
                first = std::min(first, px);
                last = px + 1;
            } else {
                col.w = 1u << 31;  // outside the frame
            }
            columns.push_back(col);
        }
    }
    // The horizontal half of the bilinear sum, c(a) (256 - w) + c(b) w, per channel
    // in byte order, for the two source rows the current screen row falls between
    // (zero in columns outside the frame). Screen rows share source rows, so each is
    // worked out once; the vertical half is then one plain loop over the row.
    const size_t n = size_t(last > first ? last - first : 0);
    scratch.row_sums.resize(8 * n);
    scratch.row_pixels.resize(n);
    std::uint32_t* row_pixels = scratch.row_pixels.data();
    std::uint16_t* sums[2] = {scratch.row_sums.data(), scratch.row_sums.data() + 4 * n};
    int have[2] = {-1, -1};
    auto fill = [&](std::uint16_t* out, int r) {
        const std::uint32_t* src = f.px + size_t(r) * size_t(f.w);
        for (size_t i = 0; i < n; ++i) {
            const Column& col = columns[size_t(first - x0) + i];
            std::uint16_t* o = out + 4 * i;
            if (col.w >> 31) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            const std::uint32_t pa = src[col.a], pb = src[col.b], wa = 256 - col.w, wb = col.w;
            for (int c = 0; c < 4; ++c)
                o[c] = std::uint16_t(((pa >> (8 * c)) & 255) * wa + ((pb >> (8 * c)) & 255) * wb);
        }
    };
    auto row = [&](int r) -> const std::uint16_t* {
        for (int k = 0; k < 2; ++k)
            if (have[k] == r) return sums[k];
        const int k = have[0] == r - 1 ? 1 : 0;  // keep the row above when moving down
        fill(sums[k], r);
        have[k] = r;
        return sums[k];
    };
    const bool uniform = m.r == m.a && m.g == m.a && m.b == m.a;
    auto* bytes = reinterpret_cast<std::uint8_t*>(row_pixels);
    for (int py = y0; py < y1 && n > 0; ++py) {
        const double v = (py + 0.5 - y) / ys + oy - f.oy - 0.5;
        if (v < -0.5 || v >= f.h - 0.5) continue;
        const double fv = std::floor(v);
        const int r0 = int(fv);
        const std::uint32_t wy = std::uint32_t((v - fv) * 256), iy = 256 - wy;
        const std::uint16_t* top = row(std::clamp(r0, 0, f.h - 1));
        const std::uint16_t* bot = row(std::clamp(r0 + 1, 0, f.h - 1));
        for (size_t k = 0; k < 4 * n; ++k)
            bytes[k] = std::uint8_t((std::uint32_t(top[k]) * iy + std::uint32_t(bot[k]) * wy + 32768) >> 16);
        std::uint32_t* dst = t.row(py) + first;
        if (blend != Blend::Add && (plain || uniform)) {
            // The common case (a button growing as it fades), without branches.
            const std::uint32_t k = plain ? 255 : m.a;
            for (size_t i = 0; i < n; ++i) dst[i] = over_flat(scale_all(row_pixels[i], k), dst[i]);
            continue;
        }
        for (size_t i = 0; i < n; ++i) {
            std::uint32_t p = row_pixels[i];
            if (!p) continue;
            if (!plain) p = uniform ? scale_all(p, m.a) : modulate(p, m);
            dst[i] = blend == Blend::Add ? add(p, dst[i]) : over(p, dst[i]);
        }
    }
}

}  // namespace

// Unscaled, unrotated: the fast path for almost everything the game draws.
void blit(Pixmap& t, const FrameView& f, int dx, int dy, const Modulate& m, Blend blend) {
    const int y0 = std::max(0, dy), y1 = std::min(t.h, dy + f.h);
    const int x0 = std::max(0, dx), x1 = std::min(t.w, dx + f.w);
    if (x0 >= x1 || y0 >= y1) return;
    const bool plain = m.identity();
    const bool uniform = m.r == m.a && m.g == m.a && m.b == m.a;
    for (int y = y0; y < y1; ++y) {
        const int sy = y - dy;
        const int first = std::max(x0, dx + f.spans[2 * sy]);
        const int last = std::min(x1, dx + f.spans[2 * sy + 1]);
        if (first >= last) continue;
        const std::uint32_t* src = f.px + size_t(sy) * size_t(f.w) + size_t(first - dx);
        std::uint32_t* dst = t.row(y) + first;
        const int n = last - first;
        if (blend == Blend::Add) {
            for (int i = 0; i < n; ++i) dst[i] = add(plain ? src[i] : modulate(src[i], m), dst[i]);
        } else if (plain && f.opaque) {
            std::memcpy(dst, src, size_t(n) * 4);
        } else if (plain) {
            for (int i = 0; i < n; ++i) dst[i] = over_flat(src[i], dst[i]);
        } else if (uniform) {
            for (int i = 0; i < n; ++i) dst[i] = over_flat(scale_all(src[i], m.a), dst[i]);
        } else {
            for (int i = 0; i < n; ++i)
                if (src[i]) dst[i] = over(modulate(src[i], m), dst[i]);
        }
    }
}

bool lands_off(const FrameView& crop, const Pixmap& t, double x, double y, double ox, double oy, double xs, double ys,
               double angle) {
    if (crop.w == 0 || crop.h == 0 || xs == 0 || ys == 0) return true;
    // Two pixels of margin cover the rounding of every drawing path.
    const ScreenBox b = screen_box(crop, x, y, ox, oy, xs, ys, angle);
    return b.maxx < -2 || b.maxy < -2 || b.minx > t.w + 2 || b.miny > t.h + 2;
}

void draw_transformed(Pixmap& t, const FrameView& f, double x, double y, double ox, double oy, double xs,
                      double ys, double angle, const Modulate& m, Blend blend, ScaleScratch& scratch) {
    if (xs == 0 || ys == 0 || f.w == 0 || f.h == 0) return;
    const double rad = angle * M_PI / 180.0;
    const double c = std::cos(rad), s = std::sin(rad);
    const auto [minx, miny, maxx, maxy] = screen_box(f, x, y, ox, oy, xs, ys, angle);
    const int x0 = std::max(0, int(std::floor(minx))), x1 = std::min(t.w, int(std::ceil(maxx)));
    const int y0 = std::max(0, int(std::floor(miny))), y1 = std::min(t.h, int(std::ceil(maxy)));
    if (x0 >= x1 || y0 >= y1) return;
    if (angle == 0) {
        scaled(t, f, x, y, ox, oy, xs, ys, x0, x1, y0, y1, m, blend, scratch);
        return;
    }
    const bool plain = m.identity();
    // Inverse map: screen offset (X, Y) -> (dx, dy) = R^-1 (X, Y); u = dx / xs + ox.
    const double du_dx = c / xs, dv_dx = s / ys;
    for (int py = y0; py < y1; ++py) {
        const double X = x0 + 0.5 - x, Y = py + 0.5 - y;
        double u = (c * X - s * Y) / xs + ox - f.ox - 0.5;
        double v = (s * X + c * Y) / ys + oy - f.oy - 0.5;
        std::uint32_t* dst = t.row(py);
        for (int px = x0; px < x1; ++px, u += du_dx, v += dv_dx) {
            if (u < -0.5 || v < -0.5 || u >= f.w - 0.5 || v >= f.h - 0.5) continue;
            std::uint32_t p = sample(f, u, v);
            if (!p) continue;
            if (!plain) p = modulate(p, m);
            dst[px] = blend == Blend::Add ? add(p, dst[px]) : over(p, dst[px]);
        }
    }
}

void fill_rect(Pixmap& t, double x1, double y1, double x2, double y2, Colour colour, double alpha, Blend blend) {
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    const int l = std::max(0, int(std::lround(x1))), r = std::min(t.w, int(std::lround(x2)));
    const int top = std::max(0, int(std::lround(y1))), bot = std::min(t.h, int(std::lround(y2)));
    if (l >= r || top >= bot) return;
    const std::uint32_t p = colour_to_argb(colour, alpha);
    for (int y = top; y < bot; ++y) {
        std::uint32_t* row = t.row(y);
        if (blend == Blend::Add) {
            for (int x = l; x < r; ++x) row[x] = add(p, row[x]);
        } else if ((p >> 24) == 255) {
            std::fill(row + l, row + r, p);
        } else {
            veil_row(row + l, size_t(r - l), p);  // a veil: one translucent colour over the row
        }
    }
}

void clear(Pixmap& t, Colour colour, double alpha) {
    std::fill(t.px.begin(), t.px.end(), colour_to_argb(colour, alpha));
}

std::unique_ptr<OwnedFrame> tint_frame(const FrameView& f, Colour tint) {
    auto of = std::make_unique<OwnedFrame>();
    of->pixels = Pixmap(f.w, f.h);
    const Modulate m = make_modulate(tint, 1);
    for (size_t i = 0; i < of->pixels.px.size(); ++i) of->pixels.px[i] = modulate(f.px[i], m);
    of->spans.assign(f.spans, f.spans + size_t(f.h) * 2);
    of->view = FrameView{f.ox, f.oy, f.w, f.h, of->pixels.px.data(), of->spans.data(), f.opaque};
    return of;
}

std::unique_ptr<OwnedFrame> halve_frame(const FrameView& f) {
    const int x0 = f.ox & ~1, y0 = f.oy & ~1;
    const int w = (f.ox + f.w - x0 + 1) / 2, h = (f.oy + f.h - y0 + 1) / 2;
    auto of = std::make_unique<OwnedFrame>();
    of->pixels = Pixmap(w, h);
    // Each output pixel is the rounded mean of a 2 x 2 block, two channels at a time;
    // the block's pixels outside the crop count as transparent.
    auto mean4 = [](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        const std::uint32_t lo = (a & 0x00FF00FFu) + (b & 0x00FF00FFu) + (c & 0x00FF00FFu) + (d & 0x00FF00FFu);
        const std::uint32_t hi = ((a >> 8) & 0x00FF00FFu) + ((b >> 8) & 0x00FF00FFu) + ((c >> 8) & 0x00FF00FFu) +
                                 ((d >> 8) & 0x00FF00FFu);
        return (((lo + 0x00020002u) >> 2) & 0x00FF00FFu) | ((((hi + 0x00020002u) >> 2) & 0x00FF00FFu) << 8);
    };
    std::vector<std::uint32_t> zero(size_t(f.w) + 2, 0);
    bool opaque = true;
    of->spans.resize(size_t(h) * 2);
    for (int j = 0; j < h; ++j) {
        const int y = y0 + 2 * j - f.oy;
        const std::uint32_t* r0 = y >= 0 && y < f.h ? f.px + size_t(y) * size_t(f.w) : zero.data();
        const std::uint32_t* r1 = y + 1 >= 0 && y + 1 < f.h ? f.px + size_t(y + 1) * size_t(f.w) : zero.data();
        std::uint32_t* out = of->pixels.row(j);
        const int lead = f.ox - x0;  // 1 when the crop starts on an odd column
        int first = w, last = 0;
        for (int i = 0; i < w; ++i) {
            const int x = 2 * i - lead;
            std::uint32_t p;
            if (x >= 0 && x + 1 < f.w) {
                p = mean4(r0[x], r0[x + 1], r1[x], r1[x + 1]);
            } else {
                const bool l = x >= 0 && x < f.w, r = x + 1 >= 0 && x + 1 < f.w;
                p = mean4(l ? r0[x] : 0, r ? r0[x + 1] : 0, l ? r1[x] : 0, r ? r1[x + 1] : 0);
            }
            out[i] = p;
            opaque = opaque && (p >> 24) == 255;
            if (p) {
                first = std::min(first, i);
                last = i + 1;
            }
        }
        if (last == 0) first = 0;
        of->spans[size_t(2 * j)] = std::uint16_t(first);
        of->spans[size_t(2 * j + 1)] = std::uint16_t(last);
    }
    // The view's offset is in half-size pixels from the canvas origin.
    of->view = FrameView{x0 / 2, y0 / 2, w, h, of->pixels.px.data(), of->spans.data(), opaque && w > 0};
    return of;
}

std::unique_ptr<OwnedFrame> crop_frame(const std::vector<std::uint32_t>& straight, int w, int h) {
    int l = w, t = h, r = 0, b = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (straight[size_t(y * w + x)] >> 24) {
                l = std::min(l, x); r = std::max(r, x + 1); t = std::min(t, y); b = std::max(b, y + 1);
            }
    if (r <= l) l = t = r = b = 0;
    auto of = std::make_unique<OwnedFrame>();
    of->pixels = Pixmap(r - l, b - t);
    bool opaque = true;
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x) {
            const std::uint32_t p = premultiply(straight[size_t(y * w + x)]);
            of->pixels.px[size_t((y - t) * (r - l) + (x - l))] = p;
            opaque = opaque && (p >> 24) == 255;
        }
    for (int y = 0; y < b - t; ++y) {
        int first = r - l, last = 0;
        for (int x = 0; x < r - l; ++x)
            if (of->pixels.px[size_t(y * (r - l) + x)]) { first = std::min(first, x); last = x + 1; }
        if (last == 0) first = 0;
        of->spans.push_back(std::uint16_t(first));
        of->spans.push_back(std::uint16_t(last));
    }
    of->view = FrameView{l, t, r - l, b - t, of->pixels.px.data(), of->spans.data(), opaque && r > l};
    return of;
}

}  // namespace sw
