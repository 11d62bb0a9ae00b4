// silkward_pack LIST OUT: packs rendered PNG frames into the game's asset pack.
//
// LIST holds one record per sprite:
//   sprite NAME ORIGIN_X ORIGIN_Y [BOX_LEFT BOX_TOP BOX_RIGHT BOX_BOTTOM]
//   frame PATH.png        (one line per frame, in frame order)
// Each frame is cropped to its opaque pixels and premultiplied; the sprite's box is
// the given one or else the union of its frames' crops.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../src/platform/pack_format.h"

namespace {

struct Frame {
    int ox = 0, oy = 0, w = 0, h = 0;
    bool opaque = false;
    std::vector<std::uint32_t> px;
    std::vector<std::uint16_t> spans;
};

struct Sprite {
    std::string name;
    int width = 0, height = 0, origin_x = 0, origin_y = 0;
    bool has_box = false;
    int box[4] = {0, 0, 0, 0};
    std::vector<std::string> files;
    std::vector<Frame> frames;
};

std::uint32_t mul255(std::uint32_t c, std::uint32_t f) {
    const std::uint32_t t = c * f + 128;
    return (t + (t >> 8)) >> 8;
}

bool load_frame(const std::string& path, Sprite& s, Frame& out) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) {
        std::fprintf(stderr, "pack: %s: %s\n", path.c_str(), IMG_GetError());
        return false;
    }
    SDL_Surface* img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!img) return false;
    if (s.width == 0) {
        s.width = img->w;
        s.height = img->h;
    }
    auto at = [&](int x, int y) {
        return reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(img->pixels) + y * img->pitch)[x];
    };
    int l = img->w, t = img->h, r = 0, b = 0;
    for (int y = 0; y < img->h; ++y)
        for (int x = 0; x < img->w; ++x)
            if (at(x, y) >> 24) {
                l = std::min(l, x); r = std::max(r, x + 1); t = std::min(t, y); b = std::max(b, y + 1);
            }
    if (r <= l) l = t = r = b = 0;
    out.ox = l; out.oy = t; out.w = r - l; out.h = b - t;
    out.opaque = out.w > 0;
    out.px.resize(size_t(out.w) * size_t(out.h));
    for (int y = 0; y < out.h; ++y) {
        int first = out.w, last = 0;
        for (int x = 0; x < out.w; ++x) {
            const std::uint32_t p = at(l + x, t + y);
            const std::uint32_t a = p >> 24;
            const std::uint32_t pm = a == 255 ? p
                                   : a == 0   ? 0
                                              : (a << 24) | (mul255((p >> 16) & 255, a) << 16) |
                                                  (mul255((p >> 8) & 255, a) << 8) | mul255(p & 255, a);
            out.px[size_t(y * out.w + x)] = pm;
            if (a != 255) out.opaque = false;
            if (pm) { first = std::min(first, x); last = x + 1; }
        }
        if (last == 0) first = 0;
        out.spans.push_back(std::uint16_t(first));
        out.spans.push_back(std::uint16_t(last));
    }
    SDL_FreeSurface(img);
    return true;
}

template <class T> void put(std::ofstream& o, T v) { o.write(reinterpret_cast<const char*>(&v), sizeof v); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: silkward_pack LIST OUT\n");
        return 2;
    }
    std::ifstream list(argv[1]);
    if (!list) {
        std::fprintf(stderr, "pack: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<Sprite> sprites;
    std::string line;
    while (std::getline(list, line)) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        if (word == "sprite") {
            Sprite s;
            in >> s.name >> s.origin_x >> s.origin_y;
            if (in >> s.box[0] >> s.box[1] >> s.box[2] >> s.box[3]) s.has_box = true;
            sprites.push_back(std::move(s));
        } else if (word == "frame" && !sprites.empty()) {
            std::string path;
            std::getline(in >> std::ws, path);
            sprites.back().files.push_back(path);
        }
    }
    for (Sprite& s : sprites) {
        for (const std::string& f : s.files) {
            Frame fr;
            if (!load_frame(f, s, fr)) return 1;
            s.frames.push_back(std::move(fr));
        }
        if (!s.has_box) {
            int l = s.width, t = s.height, r = 0, b = 0;
            for (const Frame& f : s.frames)
                if (f.w > 0) {
                    l = std::min(l, f.ox); t = std::min(t, f.oy);
                    r = std::max(r, f.ox + f.w); b = std::max(b, f.oy + f.h);
                }
            if (r <= l) l = t = r = b = 0;
            s.box[0] = l; s.box[1] = t; s.box[2] = r; s.box[3] = b;
        }
    }
    const std::string tmp = std::string(argv[2]) + ".tmp";
    {
        std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
        o.write(sw::pack::kMagic, 4);
        put(o, sw::pack::kVersion);
        put(o, std::uint32_t(sprites.size()));
        put(o, std::uint32_t(0));
        for (const Sprite& s : sprites) {
            put(o, std::uint32_t(s.name.size()));
            o.write(s.name.data(), std::streamsize(s.name.size()));
            for (size_t pad = s.name.size(); pad % 4; ++pad) o.put('\0');
            for (int v : {s.width, s.height, s.origin_x, s.origin_y, s.box[0], s.box[1], s.box[2], s.box[3]})
                put(o, std::int32_t(v));
            put(o, std::uint32_t(s.frames.size()));
            for (const Frame& f : s.frames) {
                for (int v : {f.ox, f.oy, f.w, f.h}) put(o, std::int32_t(v));
                put(o, std::uint32_t(f.opaque ? 1 : 0));
                o.write(reinterpret_cast<const char*>(f.px.data()), std::streamsize(f.px.size() * 4));
                o.write(reinterpret_cast<const char*>(f.spans.data()), std::streamsize(f.spans.size() * 2));
            }
        }
        if (!o) {
            std::fprintf(stderr, "pack: cannot write %s\n", tmp.c_str());
            return 1;
        }
    }
    if (std::rename(tmp.c_str(), argv[2]) != 0) return 1;
    return 0;
}
