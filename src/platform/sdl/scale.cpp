#include "scale.h"

#include <algorithm>
#include <cmath>

namespace sw {

namespace {

// a + (b - a) * w / 256 for each of the four 8-bit channels at once.
inline std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    const std::uint32_t rb = ((a & 0x00FF00FFu) * (256 - w) + (b & 0x00FF00FFu) * w) >> 8;
    const std::uint32_t ag = ((a >> 8 & 0x00FF00FFu) * (256 - w) + (b >> 8 & 0x00FF00FFu) * w) >> 8;
    return (rb & 0x00FF00FFu) | (ag & 0x00FF00FFu) << 8;
}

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
    for (int y = out_first; y <= out_last; ++y) {
        const Tap r = rows_[size_t(y)];
        const std::uint32_t* a = src.row(r.i);
        const std::uint32_t* line = a;
        if (r.w) {
            const std::uint32_t* b = src.row(std::min(r.i + 1, src.h - 1));
            for (int x = 0; x < src.w; ++x) line_[size_t(x)] = mix(a[x], b[x], r.w);
            line = line_.data();
        }
        std::uint32_t* out = dst + size_t(y) * size_t(pitch);
        const int edge = src.w - 1;
        for (int x = 0; x < dw; ++x) {
            const Tap c = cols_[size_t(x)];
            out[x] = c.w ? mix(line[c.i], line[std::min(c.i + 1, edge)], c.w) : line[c.i];
        }
    }
}

}  // namespace sw
