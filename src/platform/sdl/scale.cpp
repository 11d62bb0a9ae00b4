#include "scale.h"

#include <algorithm>
#include <cmath>

namespace sw {

namespace {

// A pixel's four channels spread into the four 16-bit lanes of a 64-bit word, and
// back, so that one multiply blends all four at once.
inline std::uint64_t spread(std::uint32_t p) {
    const std::uint64_t v = p;
    return (v | v << 24) & 0x00FF00FF00FF00FFull;
}
inline std::uint32_t gather(std::uint64_t v) { return std::uint32_t(v | v >> 24); }

}  // namespace

void Scaler::prepare(int sw, int sh, int dw, int dh) {
    if (sw == sw_ && sh == sh_ && dw == dw_ && dh == dh_) return;
    sw_ = sw, sh_ = sh, dw_ = dw, dh_ = dh;
    auto taps = [](int from, int to) {
        std::vector<Tap> t(size_t(std::max(to, 0)));
        const double ratio = double(from) / to;
        for (int o = 0; o < to; ++o) {
            const double s = std::clamp((o + 0.5) * ratio - 0.5, 0.0, double(from - 1));
            int i = int(std::floor(s));
            std::uint32_t w = std::uint32_t(std::lround((s - i) * 256));
            if (i >= from - 1) i = from - 1, w = 0;
            if (w == 256) ++i, w = 0;
            t[size_t(o)] = {i, w};
        }
        return t;
    };
    cols_ = taps(sw, dw);
    rows_ = taps(sh, dh);
    line_.assign(size_t(sw), 0);
    wide_.assign(size_t(sw) + 1, 0);
}

void Scaler::rows_reached(int src_h, int dh, int first, int last, int& out_first, int& out_last) {
    // An output row reads source rows i and i + 1.
    const double ratio = double(src_h) / dh;
    out_first = std::clamp(int(std::floor((first - 1 + 0.5) / ratio - 0.5)) - 1, 0, dh - 1);
    out_last = std::clamp(int(std::ceil((last + 1.5) / ratio - 0.5)) + 1, 0, dh - 1);
}

void Scaler::scale(const Pixmap& src, int first, int last, std::uint32_t* dst, int pitch, int dw, int dh,
                   int& out_first, int& out_last) {
    prepare(src.w, src.h, dw, dh);
    rows_reached(src.h, dh, first, last, out_first, out_last);
    // Each output row: the two source rows it lies between, blended byte by byte (a
    // loop the compiler turns into vector code), then each output pixel from the two
    // blended pixels it lies between.
    const int bytes = src.w * 4;
    for (int y = out_first; y <= out_last; ++y) {
        const Tap r = rows_[size_t(y)];
        const auto* a = reinterpret_cast<const std::uint8_t*>(src.row(r.i));
        const auto* b = reinterpret_cast<const std::uint8_t*>(src.row(std::min(r.i + 1, src.h - 1)));
        auto* mixed = reinterpret_cast<std::uint8_t*>(line_.data());
        const std::uint16_t wb = std::uint16_t(r.w), wa = std::uint16_t(256 - r.w);
        for (int i = 0; i < bytes; ++i) mixed[i] = std::uint8_t((a[i] * wa + b[i] * wb) >> 8);
        for (int x = 0; x < src.w; ++x) wide_[size_t(x)] = spread(line_[size_t(x)]);
        wide_[size_t(src.w)] = wide_[size_t(src.w - 1)];
        std::uint32_t* out = dst + size_t(y) * size_t(pitch);
        for (int x = 0; x < dw; ++x) {
            const Tap c = cols_[size_t(x)];
            const std::uint64_t m = wide_[size_t(c.i)] * (256 - c.w) + wide_[size_t(c.i) + 1] * c.w;
            out[x] = gather(m >> 8 & 0x00FF00FF00FF00FFull);
        }
    }
}

}  // namespace sw
