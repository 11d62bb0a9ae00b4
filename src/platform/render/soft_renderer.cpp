#include "soft_renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "../pack_format.h"

namespace sw {

Modulate make_modulate(std::uint32_t tint, double alpha) {
    const double a = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha);
    const std::uint32_t am = std::uint32_t(std::lround(a * 255));
    return Modulate{mul255(tint & 255, am), mul255((tint >> 8) & 255, am), mul255((tint >> 16) & 255, am), am};
}

namespace {

std::uint32_t premultiply(std::uint32_t argb) {
    const std::uint32_t a = argb >> 24;
    if (a == 255) return argb;
    if (a == 0) return 0;
    return (a << 24) | (mul255((argb >> 16) & 255, a) << 16) | (mul255((argb >> 8) & 255, a) << 8) |
           mul255(argb & 255, a);
}

std::uint32_t unpremultiply(std::uint32_t p) {
    const std::uint32_t a = p >> 24;
    if (a == 255 || a == 0) return a == 0 ? 0 : p;
    auto un = [&](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (un((p >> 16) & 255) << 16) | (un((p >> 8) & 255) << 8) | un(p & 255);
}

std::uint32_t colour_to_argb(Colour c, double alpha) {
    const std::uint32_t a = std::uint32_t(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
    const std::uint32_t r = colour_red(c), g = colour_green(c), b = colour_blue(c);
    return (a << 24) | (mul255(r, a) << 16) | (mul255(g, a) << 8) | mul255(b, a);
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
    std::uint32_t out = 0;
    for (int sh = 0; sh < 32; sh += 8) {
        const std::uint32_t c00 = (p00 >> sh) & 255, c10 = (p10 >> sh) & 255, c01 = (p01 >> sh) & 255,
                            c11 = (p11 >> sh) & 255;
        const std::uint32_t top = c00 * (256 - wx) + c10 * wx;
        const std::uint32_t bot = c01 * (256 - wx) + c11 * wx;
        const std::uint32_t c = (top * (256 - wy) + bot * wy + 32768) >> 16;
        out |= std::min<std::uint32_t>(c, 255) << sh;
    }
    return out;
}

template <class T> bool read_val(const std::vector<char>& buf, size_t& at, T& out) {
    if (at + sizeof(T) > buf.size()) return false;
    std::memcpy(&out, buf.data() + at, sizeof(T));
    at += sizeof(T);
    return true;
}

}  // namespace

SoftRenderer::SoftRenderer() {
    surfaces_.emplace_back(kRoomWidth, kRoomHeight, 0xFF000000u);
    surface_used_.push_back(true);
    if (!TTF_WasInit() && TTF_Init() != 0) std::fprintf(stderr, "text: %s\n", TTF_GetError());
}

SoftRenderer::~SoftRenderer() {
    for (_TTF_Font* f : fonts_)
        if (f) TTF_CloseFont(f);
}

bool SoftRenderer::load_pack(const std::string& path, Assets& assets) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamsize size = in.tellg();
    in.seekg(0);
    std::vector<char> buf(size_t(size > 0 ? size : 0));
    if (!in.read(buf.data(), size)) return false;
    size_t at = 0;
    char magic[4];
    std::uint32_t version = 0, count = 0, zero = 0;
    if (buf.size() < 16) return false;
    std::memcpy(magic, buf.data(), 4);
    at = 4;
    read_val(buf, at, version);
    read_val(buf, at, count);
    read_val(buf, at, zero);
    if (std::memcmp(magic, pack::kMagic, 4) != 0 || version != pack::kVersion) return false;
    std::vector<std::pair<SpriteInfo, std::vector<FrameView>>> loaded;
    for (std::uint32_t s = 0; s < count; ++s) {
        std::uint32_t name_len = 0;
        if (!read_val(buf, at, name_len) || at + name_len > buf.size()) return false;
        SpriteInfo info;
        info.name.assign(buf.data() + at, name_len);
        at += (name_len + 3) & ~3u;
        std::int32_t v[8];
        for (auto& x : v)
            if (!read_val(buf, at, x)) return false;
        info.width = v[0]; info.height = v[1]; info.origin_x = v[2]; info.origin_y = v[3];
        info.bbox = Box{double(v[4]), double(v[5]), double(v[6]), double(v[7])};
        std::uint32_t frames = 0;
        if (!read_val(buf, at, frames)) return false;
        std::vector<FrameView> views;
        for (std::uint32_t f = 0; f < frames; ++f) {
            std::int32_t r[4];
            std::uint32_t opaque = 0;
            for (auto& x : r)
                if (!read_val(buf, at, x)) return false;
            if (!read_val(buf, at, opaque) || r[2] < 0 || r[3] < 0) return false;
            FrameView fv;
            fv.ox = r[0]; fv.oy = r[1]; fv.w = r[2]; fv.h = r[3]; fv.opaque = opaque != 0;
            const size_t pixels = size_t(fv.w) * size_t(fv.h) * 4;
            const size_t spans = (size_t(fv.h) * 4 + 3) & ~size_t(3);
            if (at + pixels + spans > buf.size()) return false;
            fv.px = reinterpret_cast<const std::uint32_t*>(buf.data() + at);
            at += pixels;
            fv.spans = reinterpret_cast<const std::uint16_t*>(buf.data() + at);
            at += spans;
            info.frames.push_back(Box{double(fv.ox), double(fv.oy), double(fv.ox + fv.w), double(fv.oy + fv.h)});
            views.push_back(fv);
        }
        loaded.emplace_back(std::move(info), std::move(views));
    }
    packs_.push_back(std::move(buf));  // the views point into it; moving a vector keeps its storage
    for (auto& [info, views] : loaded) {
        remember(assets.add(std::move(info)), assets, std::move(views));
    }
    return true;
}

SpriteId SoftRenderer::add_sprite(Assets& assets, const std::string& name, int w, int h,
                                  const std::vector<std::vector<std::uint32_t>>& frames, int origin_x, int origin_y) {
    SpriteInfo info;
    info.name = name;
    info.width = w;
    info.height = h;
    info.origin_x = origin_x;
    info.origin_y = origin_y;
    std::vector<FrameView> views;
    Box all{1e9, 1e9, -1e9, -1e9};
    for (const auto& straight : frames) {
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
        info.frames.push_back(Box{double(l), double(t), double(r), double(b)});
        if (r > l) all = Box{std::min(all.left, double(l)), std::min(all.top, double(t)),
                             std::max(all.right, double(r)), std::max(all.bottom, double(b))};
        views.push_back(of->view);
        owned_.push_back(std::move(of));
    }
    info.bbox = all.empty() ? Box{} : all;
    const SpriteId id = assets.add(std::move(info));
    remember(id, assets, std::move(views));
    return id;
}

void SoftRenderer::remember(SpriteId id, const Assets& assets, std::vector<FrameView> views) {
    if (frames_.size() <= size_t(id)) {
        frames_.resize(size_t(id) + 1);
        meta_.resize(size_t(id) + 1);
    }
    frames_[size_t(id)] = std::move(views);
    const SpriteInfo* info = assets.get(id);
    meta_[size_t(id)] = SpriteMeta{info->width, info->height, info->origin_x, info->origin_y};
}

const FrameView* SoftRenderer::frame_view(SpriteId s, int frame) const {
    if (s < 0 || size_t(s) >= frames_.size()) return nullptr;
    const auto& v = frames_[size_t(s)];
    if (frame < 0 || size_t(frame) >= v.size()) return nullptr;
    return &v[size_t(frame)];
}

// Unscaled, unrotated: the fast path for almost everything the game draws.
void SoftRenderer::blit(const FrameView& f, int dx, int dy, const Modulate& m) {
    Pixmap& t = target();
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
        if (blend_ == Blend::Add) {
            for (int i = 0; i < n; ++i) dst[i] = add(plain ? src[i] : modulate(src[i], m), dst[i]);
        } else if (plain && f.opaque) {
            std::memcpy(dst, src, size_t(n) * 4);
        } else if (plain) {
            for (int i = 0; i < n; ++i) dst[i] = over(src[i], dst[i]);
        } else if (uniform) {
            for (int i = 0; i < n; ++i)
                if (src[i]) dst[i] = over(scale_all(src[i], m.a), dst[i]);
        } else {
            for (int i = 0; i < n; ++i)
                if (src[i]) dst[i] = over(modulate(src[i], m), dst[i]);
        }
    }
}

void SoftRenderer::transformed(const FrameView& f, double x, double y, double ox, double oy, double xs, double ys,
                               double angle, const Modulate& m) {
    if (xs == 0 || ys == 0 || f.w == 0 || f.h == 0) return;
    const double rad = angle * M_PI / 180.0;
    const double c = std::cos(rad), s = std::sin(rad);
    // canvas point (u, v) -> screen: (x, y) + R * ((u - ox) * xs, (v - oy) * ys), counter-clockwise on screen
    auto to_screen = [&](double u, double v) {
        const double dx = (u - ox) * xs, dy = (v - oy) * ys;
        return std::pair<double, double>{x + c * dx + s * dy, y - s * dx + c * dy};
    };
    double minx = 1e18, miny = 1e18, maxx = -1e18, maxy = -1e18;
    for (auto [u, v] : {std::pair<double, double>{f.ox, f.oy}, {f.ox + f.w, f.oy}, {f.ox, f.oy + f.h},
                        {f.ox + f.w, f.oy + f.h}}) {
        auto [sx, sy] = to_screen(u, v);
        minx = std::min(minx, sx); maxx = std::max(maxx, sx); miny = std::min(miny, sy); maxy = std::max(maxy, sy);
    }
    Pixmap& t = target();
    const int x0 = std::max(0, int(std::floor(minx))), x1 = std::min(t.w, int(std::ceil(maxx)));
    const int y0 = std::max(0, int(std::floor(miny))), y1 = std::min(t.h, int(std::ceil(maxy)));
    if (x0 >= x1 || y0 >= y1) return;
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
            dst[px] = blend_ == Blend::Add ? add(p, dst[px]) : over(p, dst[px]);
        }
    }
}

const FrameView* SoftRenderer::cached(SpriteId s, int frame, Colour tint, bool half) {
    auto it = tint_cache_.find(TintKey{s, frame, tint, half});
    if (it == tint_cache_.end()) return nullptr;
    tint_lru_.splice(tint_lru_.begin(), tint_lru_, it->second.second);
    return &it->second.first->view;
}

const FrameView& SoftRenderer::remember_variant(SpriteId s, int frame, Colour tint, bool half,
                                                std::unique_ptr<OwnedFrame> of) {
    constexpr size_t kBudget = 96u << 20;
    while (tint_bytes_ > kBudget && !tint_lru_.empty()) {
        auto old = tint_cache_.find(tint_lru_.back());
        tint_bytes_ -= old->second.first->pixels.px.size() * 4;
        tint_cache_.erase(old);
        tint_lru_.pop_back();
    }
    const TintKey key{s, frame, tint, half};
    tint_bytes_ += of->pixels.px.size() * 4;
    tint_lru_.push_front(key);
    auto [pos, ok] = tint_cache_.emplace(key, std::make_pair(std::move(of), tint_lru_.begin()));
    return pos->second.first->view;
}

const FrameView& SoftRenderer::tinted(SpriteId s, int frame, const FrameView& f, Colour tint) {
    if (const FrameView* hit = cached(s, frame, tint, false)) return *hit;
    auto of = std::make_unique<OwnedFrame>();
    of->pixels = Pixmap(f.w, f.h);
    const Modulate m = make_modulate(tint, 1);
    for (size_t i = 0; i < of->pixels.px.size(); ++i) of->pixels.px[i] = modulate(f.px[i], m);
    of->spans.assign(f.spans, f.spans + size_t(f.h) * 2);
    of->view = FrameView{f.ox, f.oy, f.w, f.h, of->pixels.px.data(), of->spans.data(), f.opaque};
    return remember_variant(s, frame, tint, false, std::move(of));
}

const FrameView& SoftRenderer::halved(SpriteId s, int frame, const FrameView& full, Colour tint) {
    if (const FrameView* hit = cached(s, frame, tint, true)) return *hit;
    const FrameView& f = (tint & 0xFFFFFF) == kWhite ? full : tinted(s, frame, full, tint);
    // Blocks sit on the canvas's even grid, so every layer of a figure halves alike.
    const int x0 = f.ox & ~1, y0 = f.oy & ~1;
    const int w = (f.ox + f.w - x0 + 1) / 2, h = (f.oy + f.h - y0 + 1) / 2;
    auto of = std::make_unique<OwnedFrame>();
    of->pixels = Pixmap(w, h);
    auto at = [&](int cx, int cy) -> std::uint32_t {
        const int x = cx - f.ox, y = cy - f.oy;
        return x < 0 || y < 0 || x >= f.w || y >= f.h ? 0 : f.px[size_t(y) * size_t(f.w) + size_t(x)];
    };
    bool opaque = true;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const int cx = x0 + 2 * i, cy = y0 + 2 * j;
            const std::uint32_t p[4] = {at(cx, cy), at(cx + 1, cy), at(cx, cy + 1), at(cx + 1, cy + 1)};
            std::uint32_t out = 0;
            for (int sh = 0; sh < 32; sh += 8) {
                const std::uint32_t sum = ((p[0] >> sh) & 255) + ((p[1] >> sh) & 255) + ((p[2] >> sh) & 255) +
                                          ((p[3] >> sh) & 255);
                out |= ((sum + 2) / 4) << sh;
            }
            of->pixels.px[size_t(j * w + i)] = out;
            opaque = opaque && (out >> 24) == 255;
        }
    for (int j = 0; j < h; ++j) {
        int first = w, last = 0;
        for (int i = 0; i < w; ++i)
            if (of->pixels.px[size_t(j * w + i)]) {
                first = std::min(first, i);
                last = i + 1;
            }
        if (last == 0) first = 0;
        of->spans.push_back(std::uint16_t(first));
        of->spans.push_back(std::uint16_t(last));
    }
    // The view's offset is in half-size pixels from the canvas origin.
    of->view = FrameView{x0 / 2, y0 / 2, w, h, of->pixels.px.data(), of->spans.data(), opaque && w > 0};
    return remember_variant(s, frame, tint, true, std::move(of));
}

void SoftRenderer::draw_half(SpriteId s, int frame, const FrameView& f, double x, double y, double origin_x,
                             double origin_y, Colour tint, const Modulate& m) {
    const FrameView& h = halved(s, frame, f, tint);
    blit(h, int(std::lround(x - origin_x / 2 + h.ox)), int(std::lround(y - origin_y / 2 + h.oy)), m);
}

void SoftRenderer::draw_sprite(const SpriteDraw& d) {
    const FrameView* f = frame_view(d.sprite, d.frame);
    if (!f || f->w == 0) return;
    Modulate m = make_modulate(kWhite, d.alpha);
    if (m.a == 0) return;
    const SpriteMeta& o = meta_[size_t(d.sprite)];
    if (d.angle == 0 && d.xscale == 0.5 && d.yscale == 0.5) {
        draw_half(d.sprite, d.frame, *f, d.x, d.y, o.origin_x, o.origin_y, d.tint & 0xFFFFFF, m);
        return;
    }
    if ((d.tint & 0xFFFFFF) != kWhite) f = &tinted(d.sprite, d.frame, *f, d.tint & 0xFFFFFF);
    if (d.angle == 0 && d.xscale == 1 && d.yscale == 1) {
        blit(*f, int(std::lround(d.x - o.origin_x + f->ox)), int(std::lround(d.y - o.origin_y + f->oy)), m);
        return;
    }
    transformed(*f, d.x, d.y, o.origin_x, o.origin_y, d.xscale, d.yscale, d.angle, m);
}

void SoftRenderer::draw_stretched(SpriteId sprite, int frame, double x, double y, double w, double h, Colour tint,
                                  double alpha) {
    const FrameView* f = frame_view(sprite, frame);
    if (!f || f->w == 0) return;
    const SpriteMeta& size = meta_[size_t(sprite)];
    if (size.w <= 0 || size.h <= 0) return;
    const double xs = w / size.w, ys = h / size.h;
    const Modulate m = make_modulate(tint, alpha);
    if (m.a == 0) return;
    if (xs == 1 && ys == 1) {
        blit(*f, int(std::lround(x + f->ox)), int(std::lround(y + f->oy)), m);
        return;
    }
    if (xs == 0.5 && ys == 0.5) {
        draw_half(sprite, frame, *f, x, y, 0, 0, tint & 0xFFFFFF, make_modulate(kWhite, alpha));
        return;
    }
    transformed(*f, x, y, 0, 0, xs, ys, 0, m);
}

void SoftRenderer::fill_rect(double x1, double y1, double x2, double y2, Colour colour, double alpha) {
    Pixmap& t = target();
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    const int l = std::max(0, int(std::lround(x1))), r = std::min(t.w, int(std::lround(x2)));
    const int top = std::max(0, int(std::lround(y1))), bot = std::min(t.h, int(std::lround(y2)));
    if (l >= r || top >= bot) return;
    const std::uint32_t p = colour_to_argb(colour, alpha);
    for (int y = top; y < bot; ++y) {
        std::uint32_t* row = t.row(y);
        if (blend_ == Blend::Add) {
            for (int x = l; x < r; ++x) row[x] = add(p, row[x]);
        } else if ((p >> 24) == 255) {
            std::fill(row + l, row + r, p);
        } else {
            for (int x = l; x < r; ++x) row[x] = over(p, row[x]);
        }
    }
}

void SoftRenderer::clear(Colour colour, double alpha) {
    Pixmap& t = target();
    std::fill(t.px.begin(), t.px.end(), colour_to_argb(colour, alpha));
}

FontId SoftRenderer::load_font(const std::string& path, int pixel_size) {
    TTF_Font* f = TTF_OpenFont(path.c_str(), pixel_size);
    if (!f) {
        std::fprintf(stderr, "font %s: %s\n", path.c_str(), TTF_GetError());
        return -1;
    }
    fonts_.push_back(f);
    return FontId(fonts_.size() - 1);
}

int SoftRenderer::line_height(FontId font) {
    if (font < 0 || size_t(font) >= fonts_.size()) return 0;
    return TTF_FontLineSkip(fonts_[size_t(font)]);
}

int SoftRenderer::text_width(FontId font, const std::string& line) {
    if (font < 0 || size_t(font) >= fonts_.size() || line.empty()) return 0;
    int w = 0, h = 0;
    TTF_SizeUTF8(fonts_[size_t(font)], line.c_str(), &w, &h);
    return w;
}

const Pixmap* SoftRenderer::text_image(FontId font, const std::string& line) {
    TextKey key{font, line};
    auto it = text_cache_.find(key);
    if (it != text_cache_.end()) {
        text_lru_.splice(text_lru_.begin(), text_lru_, it->second.second);
        return &it->second.first;
    }
    SDL_Surface* s = TTF_RenderUTF8_Blended(fonts_[size_t(font)], line.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return nullptr;
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!conv) return nullptr;
    Pixmap pm(conv->w, conv->h);
    for (int y = 0; y < conv->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(conv->pixels) + y * conv->pitch);
        for (int x = 0; x < conv->w; ++x) pm.px[size_t(y * conv->w + x)] = premultiply(row[x]);
    }
    SDL_FreeSurface(conv);
    if (text_lru_.size() >= 512) {
        text_cache_.erase(text_lru_.back());
        text_lru_.pop_back();
    }
    text_lru_.push_front(key);
    auto [pos, ok] = text_cache_.emplace(key, std::make_pair(std::move(pm), text_lru_.begin()));
    return &pos->second.first;
}

void SoftRenderer::draw_text_line(FontId font, const std::string& line, double x, double y, Colour colour,
                                  double alpha) {
    if (font < 0 || size_t(font) >= fonts_.size() || line.empty()) return;
    const Pixmap* img = text_image(font, line);
    if (!img || img->w == 0) return;
    std::vector<std::uint16_t> spans(size_t(img->h) * 2);
    for (int r = 0; r < img->h; ++r) {
        spans[size_t(2 * r)] = 0;
        spans[size_t(2 * r + 1)] = std::uint16_t(img->w);
    }
    const FrameView f{0, 0, img->w, img->h, img->px.data(), spans.data(), false};
    blit(f, int(std::lround(x)), int(std::lround(y)), make_modulate(colour, alpha));
}

SurfaceId SoftRenderer::surface_create(int w, int h) {
    for (size_t i = 1; i < surfaces_.size(); ++i)
        if (!surface_used_[i]) {
            surfaces_[i] = Pixmap(w, h, 0);
            surface_used_[i] = true;
            return SurfaceId(i);
        }
    surfaces_.emplace_back(w, h, 0);
    surface_used_.push_back(true);
    return SurfaceId(surfaces_.size() - 1);
}

void SoftRenderer::surface_free(SurfaceId s) {
    if (s <= 0 || size_t(s) >= surfaces_.size()) return;
    surfaces_[size_t(s)] = Pixmap();
    surface_used_[size_t(s)] = false;
    if (target_ == s) target_ = 0;
}

void SoftRenderer::set_target(SurfaceId s) {
    target_ = (s >= 0 && size_t(s) < surfaces_.size() && surface_used_[size_t(s)]) ? s : 0;
}

void SoftRenderer::draw_surface(SurfaceId s, double x, double y) {
    if (s < 0 || size_t(s) >= surfaces_.size() || !surface_used_[size_t(s)] || s == target_) return;
    const Pixmap& src = surfaces_[size_t(s)];
    std::vector<std::uint16_t> spans(size_t(src.h) * 2);
    for (int r = 0; r < src.h; ++r) spans[size_t(2 * r + 1)] = std::uint16_t(src.w);
    const FrameView f{0, 0, src.w, src.h, src.px.data(), spans.data(), false};
    blit(f, int(std::lround(x)), int(std::lround(y)), Modulate{});
}

static bool save_pixmap_png(const Pixmap& pm, const std::string& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, pm.w, pm.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    for (int y = 0; y < pm.h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<char*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < pm.w; ++x) row[x] = unpremultiply(pm.px[size_t(y * pm.w + x)]);
    }
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

bool SoftRenderer::surface_save_png(SurfaceId s, const std::string& path) {
    if (s < 0 || size_t(s) >= surfaces_.size() || !surface_used_[size_t(s)]) return false;
    return save_pixmap_png(surfaces_[size_t(s)], path);
}

bool SoftRenderer::save_screen_png(const std::string& path) const { return save_pixmap_png(surfaces_[0], path); }

std::optional<Colour> SoftRenderer::screen_pixel(int x, int y) const {
    const Pixmap& s = surfaces_[0];
    if (x < 0 || y < 0 || x >= s.w || y >= s.h) return std::nullopt;
    const std::uint32_t p = unpremultiply(s.px[size_t(y * s.w + x)]);
    return make_colour(int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255));
}

}  // namespace sw
