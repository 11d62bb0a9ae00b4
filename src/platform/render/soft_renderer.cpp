#include "soft_renderer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "../pack_format.h"
#include "lz4_block.h"
#include "png.h"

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

std::uint32_t colour_to_argb(Colour c, double alpha) {
    const std::uint32_t a = std::uint32_t(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
    const std::uint32_t r = colour_red(c), g = colour_green(c), b = colour_blue(c);
    return (a << 24) | (mul255(r, a) << 16) | (mul255(g, a) << 8) | mul255(b, a);
}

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

// Reads little-endian records from the pack's index, refusing to run past its end.
struct Reader {
    const std::uint8_t* data;
    size_t size, at = 0;
    template <class T> bool get(T& out) {
        if (at + sizeof(T) > size) return false;
        std::memcpy(&out, data + at, sizeof(T));
        at += sizeof(T);
        return true;
    }
    bool name(std::string& out) {
        std::uint32_t n = 0;
        if (!get(n) || n > size - at) return false;
        out.assign(reinterpret_cast<const char*>(data + at), n);
        at += (size_t(n) + 3) & ~size_t(3);
        return at <= size;
    }
};

}  // namespace

// An open pack file. Frames are read from it when they are decoded, so the
// compressed art stays in the system's file cache rather than in the game's memory.
struct SoftRenderer::PackFile {
    int fd = -1;
    size_t size = 0;
    ~PackFile() {
        if (fd >= 0) ::close(fd);
    }
    bool open(const std::string& path) {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (fd < 0 || fstat(fd, &st) != 0 || st.st_size < 16) return false;
        size = size_t(st.st_size);
        return true;
    }
    bool read(size_t offset, size_t n, std::uint8_t* out) const {
        while (n > 0) {
            const ssize_t got = ::pread(fd, out, n, off_t(offset));
            if (got <= 0) return false;
            out += got;
            offset += size_t(got);
            n -= size_t(got);
        }
        return true;
    }
};

SoftRenderer::SoftRenderer() {
    surfaces_.emplace_back(kRoomWidth, kRoomHeight, 0xFF000000u);
    surface_used_.push_back(true);
}

SoftRenderer::~SoftRenderer() = default;

bool SoftRenderer::load_pack(const std::string& path, Assets& assets) {
    auto file = std::make_unique<PackFile>();
    if (!file->open(path)) return false;
    // The index comes first; read as much as it may take, more if it takes more.
    for (size_t head = std::min<size_t>(file->size, 256 << 10);; head = std::min(file->size, head * 4)) {
        std::vector<std::uint8_t> index(head);
        if (!file->read(0, head, index.data())) return false;
        if (read_index(file, index, assets)) return true;
        if (head == file->size) return false;
    }
}

bool SoftRenderer::read_index(std::unique_ptr<PackFile>& file, const std::vector<std::uint8_t>& index, Assets& assets) {
    Reader r{index.data(), index.size()};
    char magic[4];
    std::memcpy(magic, index.data(), 4);
    r.at = 4;
    std::uint32_t version = 0, sprites = 0, fonts = 0;
    r.get(version);
    r.get(sprites);
    r.get(fonts);
    if (std::memcmp(magic, pack::kMagic, 4) != 0 || version != pack::kVersion) return false;
    auto inside = [&](std::uint32_t offset, size_t n) { return offset <= file->size && n <= file->size - offset; };

    std::vector<std::pair<SpriteInfo, std::vector<FrameSlot>>> loaded;
    for (std::uint32_t s = 0; s < sprites; ++s) {
        SpriteInfo info;
        std::int32_t v[8];
        std::uint32_t frames = 0;
        if (!r.name(info.name)) return false;
        for (auto& x : v)
            if (!r.get(x)) return false;
        if (!r.get(frames) || frames > file->size / 32) return false;
        info.width = v[0]; info.height = v[1]; info.origin_x = v[2]; info.origin_y = v[3];
        info.bbox = Box{double(v[4]), double(v[5]), double(v[6]), double(v[7])};
        std::vector<FrameSlot> slots(frames);
        for (FrameSlot& slot : slots) {
            std::int32_t c[4];
            std::uint32_t opaque = 0;
            for (auto& x : c)
                if (!r.get(x)) return false;
            if (!r.get(opaque) || !r.get(slot.offset) || !r.get(slot.stored) || !r.get(slot.raw)) return false;
            if (c[2] < 0 || c[3] < 0 || c[2] > 1 << 14 || c[3] > 1 << 14) return false;
            const size_t raw = size_t(c[2]) * size_t(c[3]) * 4 + size_t(c[3]) * 4;
            if (raw != slot.raw || !inside(slot.offset, slot.stored)) return false;
            slot.view.ox = c[0]; slot.view.oy = c[1]; slot.view.w = c[2]; slot.view.h = c[3];
            slot.view.opaque = opaque != 0;
            slot.pack = file.get();
            info.frames.push_back(Box{double(c[0]), double(c[1]), double(c[0] + c[2]), double(c[1] + c[3])});
        }
        loaded.emplace_back(std::move(info), std::move(slots));
    }
    std::vector<BakedFont> baked;
    for (std::uint32_t f = 0; f < fonts; ++f) {
        BakedFont font;
        std::int32_t v[3];
        if (!r.name(font.name)) return false;
        for (auto& x : v)
            if (!r.get(x)) return false;
        if (!r.get(font.first) || !r.get(font.count) || font.count > 256 || v[2] <= 0 || v[2] > 1024) return false;
        font.px = v[0]; font.line_skip = v[1]; font.height = v[2];
        std::vector<std::uint32_t> glyph_at;  // where each glyph's image is in the pack
        for (std::uint32_t g = 0; g < font.count; ++g) {
            std::int32_t w = 0;
            std::uint32_t offset = 0;
            if (!r.get(w) || !r.get(offset) || w < 0 || w > 4096 || !inside(offset, size_t(w) * size_t(font.height)))
                return false;
            font.widths.push_back(w);
            glyph_at.push_back(offset);
        }
        const size_t steps = size_t(font.count) * font.count;
        if (r.at + steps * 2 > r.size) return false;
        font.steps.resize(steps);
        std::memcpy(font.steps.data(), index.data() + r.at, steps * 2);
        r.at += (steps * 2 + 3) & ~size_t(3);
        for (std::uint32_t g = 0; g < font.count; ++g) {
            const size_t n = size_t(font.widths[g]) * size_t(font.height);
            font.alpha.emplace_back(n);
            if (!file->read(glyph_at[g], n, font.alpha.back().data())) return false;
        }
        baked.push_back(std::move(font));
    }
    packs_.push_back(std::move(file));
    for (auto& f : baked) baked_fonts_.push_back(std::move(f));
    for (auto& [info, slots] : loaded) remember(assets.add(std::move(info)), assets, std::move(slots));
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
    std::vector<FrameSlot> slots;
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
        FrameSlot slot;
        slot.view = of->view;
        slot.owned = std::move(of);
        slots.push_back(std::move(slot));
    }
    info.bbox = all.empty() ? Box{} : all;
    const SpriteId id = assets.add(std::move(info));
    remember(id, assets, std::move(slots));
    return id;
}

void SoftRenderer::remember(SpriteId id, const Assets& assets, std::vector<FrameSlot> slots) {
    if (frames_.size() <= size_t(id)) {
        frames_.resize(size_t(id) + 1);
        meta_.resize(size_t(id) + 1);
    }
    frames_[size_t(id)] = std::move(slots);
    const SpriteInfo* info = assets.get(id);
    meta_[size_t(id)] = SpriteMeta{info->width, info->height, info->origin_x, info->origin_y};
}

const FrameView* SoftRenderer::frame_view(SpriteId s, int frame) {
    if (s < 0 || size_t(s) >= frames_.size()) return nullptr;
    auto& v = frames_[size_t(s)];
    if (frame < 0 || size_t(frame) >= v.size()) return nullptr;
    FrameSlot& slot = v[size_t(frame)];
    slot.drawn_in = frame_count_;
    if (slot.view.px || slot.view.w == 0 || slot.view.h == 0) {
        if (slot.pack && slot.view.px) decoded_lru_.splice(decoded_lru_.begin(), decoded_lru_, slot.lru);
        return &slot.view;
    }
    return decode(slot) ? &slot.view : nullptr;
}

void SoftRenderer::drop_oldest_decoded() {
    FrameSlot* old = decoded_lru_.back();
    decoded_lru_.pop_back();
    decoded_bytes_ -= old->raw;
    old->decoded.reset();
    old->view.px = nullptr;
    old->view.spans = nullptr;
}

bool SoftRenderer::make_room(size_t bytes, std::uint64_t idle_frames) {
    while (decoded_bytes_ + bytes > kDecodedBudget && !decoded_lru_.empty() &&
           (idle_frames == 0 || decoded_lru_.back()->drawn_in + idle_frames < frame_count_))
        drop_oldest_decoded();
    return decoded_bytes_ + bytes <= kDecodedBudget;
}

bool SoftRenderer::start_decoding(FrameSlot& slot, Decoding& d) {
    // Pixels and spans decode straight into one block; the spans start on a
    // 4-byte boundary right after the pixels.
    d.slot = &slot;
    d.data.reset(new std::uint32_t[(slot.raw + 3) / 4]);
    d.compressed.resize(slot.stored);
    if (!slot.pack->read(slot.offset, slot.stored, d.compressed.data())) return false;
    d.block.emplace(d.compressed.data(), slot.stored, reinterpret_cast<std::uint8_t*>(d.data.get()), slot.raw);
    return true;
}

bool SoftRenderer::finish_decoding(Decoding& d, bool good) {
    FrameSlot& slot = *d.slot;
    const size_t pixels = size_t(slot.view.w) * size_t(slot.view.h);
    const auto* spans = reinterpret_cast<const std::uint16_t*>(d.data.get() + pixels);
    // The spans steer the blending loops: they must stay inside the frame.
    for (size_t i = 0; good && i < size_t(slot.view.h) * 2; i += 2)
        good = spans[i] <= spans[i + 1] && spans[i + 1] <= slot.view.w;
    if (!good) {
        std::fprintf(stderr, "art: a frame of the pack is damaged; it is left out\n");
        slot.broken = true;
        return false;
    }
    make_room(slot.raw);
    slot.view.px = d.data.get();
    slot.view.spans = spans;
    slot.decoded = std::move(d.data);
    decoded_lru_.push_front(&slot);
    slot.lru = decoded_lru_.begin();
    decoded_bytes_ += slot.raw;
    return true;
}

bool SoftRenderer::decode(FrameSlot& slot) {
    if (slot.broken || !slot.pack) return false;
    if (decoding_ && decoding_->slot == &slot) {
        // Being decoded ahead, and wanted now: the rest of it at once.
        const std::unique_ptr<Decoding> d = std::move(decoding_);
        return finish_decoding(*d, d->block->step(SIZE_MAX) == Lz4Block::State::Done);
    }
    Decoding d;
    std::swap(d.compressed, compressed_);  // the read buffer is kept from frame to frame
    const bool read = start_decoding(slot, d);
    const bool ok = finish_decoding(d, read && d.block->step(SIZE_MAX) == Lz4Block::State::Done);
    std::swap(d.compressed, compressed_);
    return ok;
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
            for (int i = 0; i < n; ++i) dst[i] = over_flat(src[i], dst[i]);
        } else if (uniform) {
            for (int i = 0; i < n; ++i) dst[i] = over_flat(scale_all(src[i], m.a), dst[i]);
        } else {
            for (int i = 0; i < n; ++i)
                if (src[i]) dst[i] = over(modulate(src[i], m), dst[i]);
        }
    }
}

namespace {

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

}  // namespace

bool SoftRenderer::lands_off_target(SpriteId s, int frame, double x, double y, double ox, double oy, double xs,
                                    double ys, double angle) {
    if (s < 0 || size_t(s) >= frames_.size() || frame < 0 || size_t(frame) >= frames_[size_t(s)].size()) return true;
    const FrameView& crop = frames_[size_t(s)][size_t(frame)].view;  // known before the pixels are decoded
    if (crop.w == 0 || crop.h == 0 || xs == 0 || ys == 0) return true;
    // Two pixels of margin cover the rounding of every drawing path.
    const ScreenBox b = screen_box(crop, x, y, ox, oy, xs, ys, angle);
    const Pixmap& t = target();
    return b.maxx < -2 || b.maxy < -2 || b.minx > t.w + 2 || b.miny > t.h + 2;
}

void SoftRenderer::transformed(const FrameView& f, double x, double y, double ox, double oy, double xs, double ys,
                               double angle, const Modulate& m) {
    if (xs == 0 || ys == 0 || f.w == 0 || f.h == 0) return;
    const double rad = angle * M_PI / 180.0;
    const double c = std::cos(rad), s = std::sin(rad);
    const auto [minx, miny, maxx, maxy] = screen_box(f, x, y, ox, oy, xs, ys, angle);
    Pixmap& t = target();
    const int x0 = std::max(0, int(std::floor(minx))), x1 = std::min(t.w, int(std::ceil(maxx)));
    const int y0 = std::max(0, int(std::floor(miny))), y1 = std::min(t.h, int(std::ceil(maxy)));
    if (x0 >= x1 || y0 >= y1) return;
    if (angle == 0) {
        scaled(f, x, y, ox, oy, xs, ys, x0, x1, y0, y1, m);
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
            dst[px] = blend_ == Blend::Add ? add(p, dst[px]) : over(p, dst[px]);
        }
    }
}

// The unrotated case of `transformed`, with the same sample places and weights: a
// row's v and a column's u do not change across the draw, so the clamped source
// columns, rows and weights are worked out once, not at every pixel.
void SoftRenderer::scaled(const FrameView& f, double x, double y, double ox, double oy, double xs, double ys, int x0,
                          int x1, int y0, int y1, const Modulate& m) {
    Pixmap& t = target();
    const bool plain = m.identity();
    // Per column: the source columns of the two taps and the right one's weight
    // (bit 31 set for a column outside the frame).
    using Column = ScaledColumn;
    columns_.clear();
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
            columns_.push_back(col);
        }
    }
    // The horizontal half of the bilinear sum, c(a) (256 - w) + c(b) w, per channel
    // in byte order, for the two source rows the current screen row falls between
    // (zero in columns outside the frame). Screen rows share source rows, so each is
    // worked out once; the vertical half is then one plain loop over the row.
    const size_t n = size_t(last > first ? last - first : 0);
    row_sums_.resize(8 * n);
    row_pixels_.resize(n);
    std::uint16_t* sums[2] = {row_sums_.data(), row_sums_.data() + 4 * n};
    int have[2] = {-1, -1};
    auto fill = [&](std::uint16_t* out, int r) {
        const std::uint32_t* src = f.px + size_t(r) * size_t(f.w);
        for (size_t i = 0; i < n; ++i) {
            const Column& col = columns_[size_t(first - x0) + i];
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
    auto* bytes = reinterpret_cast<std::uint8_t*>(row_pixels_.data());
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
        if (blend_ != Blend::Add && (plain || uniform)) {
            // The common case (a button growing as it fades), without branches.
            const std::uint32_t k = plain ? 255 : m.a;
            for (size_t i = 0; i < n; ++i) dst[i] = over_flat(scale_all(row_pixels_[i], k), dst[i]);
            continue;
        }
        for (size_t i = 0; i < n; ++i) {
            std::uint32_t p = row_pixels_[i];
            if (!p) continue;
            if (!plain) p = uniform ? scale_all(p, m.a) : modulate(p, m);
            dst[i] = blend_ == Blend::Add ? add(p, dst[i]) : over(p, dst[i]);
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
    // A few MB: the figure in its current tints, whole and halved, with room to spare;
    // a drag through the colour square makes a new tint every frame and must not pile up.
    constexpr size_t kBudget = 4u << 20;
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
    return remember_variant(s, frame, tint, true, std::move(of));
}

void SoftRenderer::draw_half(SpriteId s, int frame, const FrameView& f, double x, double y, double origin_x,
                             double origin_y, Colour tint, const Modulate& m) {
    const FrameView& h = halved(s, frame, f, tint);
    blit(h, int(std::lround(x - origin_x / 2 + h.ox)), int(std::lround(y - origin_y / 2 + h.oy)), m);
}

void SoftRenderer::draw_sprite_now(const SpriteDraw& d) {
    // A frame drawn unseen (clear, or off the screen like the far end of an item row)
    // is not decoded for it.
    Modulate m = make_modulate(kWhite, d.alpha);
    if (m.a == 0) return;
    if (d.sprite < 0 || size_t(d.sprite) >= meta_.size()) return;
    const SpriteMeta& o = meta_[size_t(d.sprite)];
    if (lands_off_target(d.sprite, d.frame, d.x, d.y, o.origin_x, o.origin_y, d.xscale, d.yscale, d.angle)) return;
    const FrameView* f = frame_view(d.sprite, d.frame);
    if (!f || f->w == 0) return;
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

void SoftRenderer::draw_stretched_now(SpriteId sprite, int frame, double x, double y, double w, double h,
                                      Colour tint, double alpha) {
    const Modulate m = make_modulate(tint, alpha);
    if (m.a == 0 || sprite < 0 || size_t(sprite) >= meta_.size()) return;
    const SpriteMeta& size = meta_[size_t(sprite)];
    if (size.w <= 0 || size.h <= 0) return;
    const double xs = w / size.w, ys = h / size.h;
    if (lands_off_target(sprite, frame, x, y, 0, 0, xs, ys, 0)) return;
    const FrameView* f = frame_view(sprite, frame);
    if (!f || f->w == 0) return;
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

void SoftRenderer::fill_rect_now(double x1, double y1, double x2, double y2, Colour colour, double alpha) {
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
            veil_row(row + l, size_t(r - l), p);  // a veil: one translucent colour over the row
        }
    }
}

void SoftRenderer::clear_now(Colour colour, double alpha) {
    Pixmap& t = target();
    std::fill(t.px.begin(), t.px.end(), colour_to_argb(colour, alpha));
}

int SoftRenderer::BakedFont::glyph(unsigned char c) const {
    if (c >= first && c - first < count) return int(c - first);
    return '?' >= first && '?' - first < count ? int('?' - first) : -1;
}

FontId SoftRenderer::load_font(const std::string& path, int pixel_size) {
    const std::string name = path.substr(path.find_last_of('/') + 1);
    for (size_t i = 0; i < baked_fonts_.size(); ++i)
        if (baked_fonts_[i].name == name && baked_fonts_[i].px == pixel_size) {
            fonts_.push_back(int(i));
            return FontId(fonts_.size() - 1);
        }
    std::fprintf(stderr, "text: %s at %d px is not in the art pack\n", name.c_str(), pixel_size);
    return -1;
}

int SoftRenderer::line_height(FontId font) {
    if (font < 0 || size_t(font) >= fonts_.size()) return 0;
    return baked_fonts_[size_t(fonts_[size_t(font)])].line_skip;
}

int SoftRenderer::text_width(FontId font, const std::string& line) {
    if (font < 0 || size_t(font) >= fonts_.size() || line.empty()) return 0;
    return baked_fonts_[size_t(fonts_[size_t(font)])].lay_out(line, [](int, int) {});
}

// A line is its glyphs' one-character images laid at their pen positions, their
// alphas or-ed together where they overlap, in white.
const Pixmap* SoftRenderer::text_image(FontId font, const std::string& line) {
    TextKey key{font, line};
    auto it = text_cache_.find(key);
    if (it != text_cache_.end()) {
        text_lru_.splice(text_lru_.begin(), text_lru_, it->second.second);
        return &it->second.first;
    }
    const BakedFont& f = baked_fonts_[size_t(fonts_[size_t(font)])];
    Pixmap pm(text_width(font, line), f.height);
    f.lay_out(line, [&](int g, int pen) {
        const int gw = f.widths[size_t(g)];
        const std::uint8_t* a = f.alpha[size_t(g)].data();
        for (int y = 0; y < f.height; ++y) {
            std::uint32_t* row = pm.row(y);
            for (int x = std::max(0, -pen); x < gw && pen + x < pm.w; ++x) {
                const std::uint32_t v = (row[pen + x] & 255) | a[size_t(y) * size_t(gw) + size_t(x)];
                row[pen + x] = v * 0x01010101u;
            }
        }
    });
    if (text_lru_.size() >= 512) {
        text_cache_.erase(text_lru_.back());
        text_lru_.pop_back();
    }
    text_lru_.push_front(key);
    auto [pos, ok] = text_cache_.emplace(key, std::make_pair(std::move(pm), text_lru_.begin()));
    return &pos->second.first;
}

void SoftRenderer::draw_text_line_now(FontId font, const std::string& line, double x, double y, Colour colour,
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

const Pixmap* SoftRenderer::text_pixels(FontId font, const std::string& line) {
    if (font < 0 || size_t(font) >= fonts_.size() || line.empty()) return nullptr;
    return text_image(font, line);
}

const Pixmap* SoftRenderer::surface_pixels(SurfaceId s) const {
    if (s < 0 || size_t(s) >= surfaces_.size() || !surface_used_[size_t(s)]) return nullptr;
    return &surfaces_[size_t(s)];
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
    if (in_frame_ && s != kScreen) catch_up();
    target_ = (s >= 0 && size_t(s) < surfaces_.size() && surface_used_[size_t(s)]) ? s : 0;
}

void SoftRenderer::draw_surface_now(SurfaceId s, double x, double y) {
    if (s < 0 || size_t(s) >= surfaces_.size() || !surface_used_[size_t(s)] || s == target_) return;
    const Pixmap& src = surfaces_[size_t(s)];
    std::vector<std::uint16_t> spans(size_t(src.h) * 2);
    for (int r = 0; r < src.h; ++r) spans[size_t(2 * r + 1)] = std::uint16_t(src.w);
    const FrameView f{0, 0, src.w, src.h, src.px.data(), spans.data(), false};
    blit(f, int(std::lround(x)), int(std::lround(y)), Modulate{});
}

bool SoftRenderer::surface_save_png(SurfaceId s, const std::string& path) {
    if (s < 0 || size_t(s) >= surfaces_.size() || !surface_used_[size_t(s)]) return false;
    return write_png(surfaces_[size_t(s)], path);
}

bool SoftRenderer::save_screen_png(const std::string& path) const { return write_png(surfaces_[0], path); }

std::optional<Colour> SoftRenderer::screen_pixel(int x, int y) const {
    const Pixmap& s = surfaces_[0];
    if (x < 0 || y < 0 || x >= s.w || y >= s.h) return std::nullopt;
    const std::uint32_t p = unpremultiply(s.px[size_t(y * s.w + x)]);
    return make_colour(int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255));
}

}  // namespace sw
