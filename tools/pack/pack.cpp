// silkward_pack LIST OUT [ART]: packs rendered PNG frames and the text font into
// the game's asset pack, and with ART writes the same frames as the dense art
// (dense_art.h) that the GPU draws from on a phone.
//
// LIST holds one record per sprite:
//   sprite NAME ORIGIN_X ORIGIN_Y [BOX_LEFT BOX_TOP BOX_RIGHT BOX_BOTTOM]
//   frame PATH.png        (one line per frame, in frame order)
// and one line per font size the game draws text in:
//   font PATH.ttf PIXEL_SIZE
// Each frame is cropped to its opaque pixels, premultiplied and compressed; the
// sprite's box is the given one or else the union of its frames' crops.
//
// The art for a denser screen is packed from frames rendered N times larger, with
// the same crops and origins in the game's own (logical) pixels:
//   scale N               (first; origins, boxes and font sizes are logical)
//   like PATH.png         (after a frame line: the frame as rendered at 1x)
// A frame is then cropped to N times the crop of its 1x image, whose canvas must be
// exactly N times smaller, and each font is rasterised at N times its size. A font's
// printable ASCII glyphs are rasterised here, each as the image of a one-character
// line, with the pen step between every pair, so that a line laid out from them
// is the line the rasteriser itself would make.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <lz4hc.h>
#include <webp/encode.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../../src/platform/gpu/dense_art.h"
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
    std::vector<std::string> files, likes;  // each frame's image and, when scaled, its 1x image
    std::vector<Frame> frames;
};

std::uint32_t mul255(std::uint32_t c, std::uint32_t f) {
    const std::uint32_t t = c * f + 128;
    return (t + (t >> 8)) >> 8;
}

SDL_Surface* load_argb(const std::string& path) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) {
        std::fprintf(stderr, "pack: %s: %s\n", path.c_str(), IMG_GetError());
        return nullptr;
    }
    SDL_Surface* img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    return img;
}

std::uint32_t pixel(const SDL_Surface* img, int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(img->pixels) + y * img->pitch)[x];
}

// The box of the image's pixels that are not transparent: left, top, right, bottom.
std::array<int, 4> crop_of(const SDL_Surface* img) {
    int l = img->w, t = img->h, r = 0, b = 0;
    for (int y = 0; y < img->h; ++y)
        for (int x = 0; x < img->w; ++x)
            if (pixel(img, x, y) >> 24) {
                l = std::min(l, x); r = std::max(r, x + 1); t = std::min(t, y); b = std::max(b, y + 1);
            }
    if (r <= l) l = t = r = b = 0;
    return {l, t, r, b};
}

// Loads a frame, cropped to its own pixels, or at `scale` > 1 to `scale` times the
// crop of its 1x image `like`.
bool load_frame(const std::string& path, const std::string& like, int scale, Sprite& s, Frame& out) {
    SDL_Surface* img = load_argb(path);
    if (!img) return false;
    if (s.width == 0) {
        s.width = img->w;
        s.height = img->h;
    }
    auto at = [&](int x, int y) { return pixel(img, x, y); };
    std::array<int, 4> crop = crop_of(img);
    if (scale > 1) {
        SDL_Surface* small = like.empty() ? nullptr : load_argb(like);
        if (!small || small->w * scale != img->w || small->h * scale != img->h) {
            std::fprintf(stderr, "pack: %s is not %d times the size of its 1x frame\n", path.c_str(), scale);
            SDL_FreeSurface(small);
            SDL_FreeSurface(img);
            return false;
        }
        crop = crop_of(small);
        for (int& v : crop) v *= scale;
        SDL_FreeSurface(small);
    }
    const auto [l, t, r, b] = crop;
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

struct Font {
    std::string path;
    int px = 0;
    int line_skip = 0, height = 0;
    std::vector<int> widths;                 // per glyph
    std::vector<std::vector<std::uint8_t>> alpha;  // per glyph, widths[i] * height
    std::vector<std::int16_t> steps;         // glyph count squared
};

constexpr int kFirstChar = 32, kGlyphs = 95;  // ' ' .. '~'

int line_width(TTF_Font* f, const std::string& s) {
    int w = 0, h = 0;
    return TTF_SizeUTF8(f, s.c_str(), &w, &h) == 0 ? w : -1;
}

bool bake_font(Font& out) {
    if (!TTF_WasInit() && TTF_Init() != 0) return false;
    TTF_Font* f = TTF_OpenFont(out.path.c_str(), out.px);
    if (!f) {
        std::fprintf(stderr, "pack: %s: %s\n", out.path.c_str(), TTF_GetError());
        return false;
    }
    out.line_skip = TTF_FontLineSkip(f);
    out.height = TTF_FontHeight(f);
    for (int g = 0; g < kGlyphs; ++g) {
        const std::string one(1, char(kFirstChar + g));
        std::vector<std::uint8_t> a;
        int w = 0;
        if (SDL_Surface* raw = TTF_RenderUTF8_Blended(f, one.c_str(), SDL_Color{255, 255, 255, 255})) {
            SDL_Surface* img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(raw);
            if (!img || img->h != out.height) {
                std::fprintf(stderr, "pack: glyph %d of %s has an odd size\n", kFirstChar + g, out.path.c_str());
                return false;
            }
            w = img->w;
            a.resize(size_t(w) * size_t(img->h));
            for (int y = 0; y < img->h; ++y)
                for (int x = 0; x < w; ++x)
                    a[size_t(y * w + x)] = std::uint8_t(
                        reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(img->pixels) + y * img->pitch)[x] >> 24);
            SDL_FreeSurface(img);
        }
        out.widths.push_back(w);
        out.alpha.push_back(std::move(a));
    }
    out.steps.resize(size_t(kGlyphs) * kGlyphs);
    for (int a = 0; a < kGlyphs; ++a)
        for (int b = 0; b < kGlyphs; ++b) {
            const std::string pair{char(kFirstChar + a), char(kFirstChar + b)};
            out.steps[size_t(a * kGlyphs + b)] =
                std::int16_t(line_width(f, pair) - line_width(f, pair.substr(1)));
        }
    TTF_CloseFont(f);
    return true;
}

template <class T> void put(std::ofstream& o, T v) { o.write(reinterpret_cast<const char*>(&v), sizeof v); }

void put_name(std::ofstream& o, const std::string& name) {
    put(o, std::uint32_t(name.size()));
    o.write(name.data(), std::streamsize(name.size()));
    for (size_t pad = name.size(); pad % 4; ++pad) o.put('\0');
}

std::vector<std::uint8_t> compress(const Frame& f) {
    std::vector<std::uint8_t> raw(f.px.size() * 4 + f.spans.size() * 2);
    if (!f.px.empty()) std::memcpy(raw.data(), f.px.data(), f.px.size() * 4);
    if (!f.spans.empty()) std::memcpy(raw.data() + f.px.size() * 4, f.spans.data(), f.spans.size() * 2);
    if (raw.empty()) return {0};  // a block of one empty sequence
    std::vector<std::uint8_t> out(size_t(LZ4_compressBound(int(raw.size()))));
    const int size = LZ4_compress_HC(reinterpret_cast<const char*>(raw.data()), reinterpret_cast<char*>(out.data()),
                                     int(raw.size()), int(out.size()), LZ4HC_CLEVEL_MAX);
    if (size <= 0) return {};
    out.resize(size_t(size));
    return out;
}

// A frame's pixels as WebP lossless, exactly: the premultiplied words are the
// image's ARGB, and the encoder keeps what lies under clear pixels.
std::vector<std::uint8_t> webp_of(const Frame& f) {
    if (f.w == 0 || f.h == 0) return {};
    WebPConfig config;
    WebPPicture picture;
    if (!WebPConfigInit(&config) || !WebPConfigLosslessPreset(&config, 6) || !WebPPictureInit(&picture)) return {};
    config.exact = 1;
    picture.use_argb = 1;
    picture.width = f.w;
    picture.height = f.h;
    if (!WebPPictureAlloc(&picture)) return {};
    for (int y = 0; y < f.h; ++y)
        std::memcpy(picture.argb + size_t(y) * size_t(picture.argb_stride), f.px.data() + size_t(y) * size_t(f.w),
                    size_t(f.w) * 4);
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;
    std::vector<std::uint8_t> out;
    if (WebPEncode(&config, &picture)) out.assign(writer.mem, writer.mem + writer.size);
    WebPMemoryWriterClear(&writer);
    WebPPictureFree(&picture);
    return out;
}

bool write_dense_art(const std::vector<Sprite>& sprites, int scale, const std::string& path) {
    std::vector<const Frame*> frames;
    for (const Sprite& s : sprites)
        for (const Frame& f : s.frames) frames.push_back(&f);
    // Lossless WebP is slow to make; the frames are made side by side.
    std::vector<std::vector<std::uint8_t>> images(frames.size());
    std::vector<bool> failed(frames.size());
    {
        const unsigned workers = std::max(1u, std::min(6u, std::thread::hardware_concurrency()));
        std::vector<std::thread> pool;
        for (unsigned w = 0; w < workers; ++w)
            pool.emplace_back([&, w] {
                for (size_t i = w; i < frames.size(); i += workers) {
                    images[i] = webp_of(*frames[i]);
                    failed[i] = images[i].empty() && frames[i]->w * frames[i]->h > 0;
                }
            });
        for (std::thread& t : pool) t.join();
    }
    if (std::find(failed.begin(), failed.end(), true) != failed.end()) {
        std::fprintf(stderr, "pack: a frame does not encode as WebP\n");
        return false;
    }
    size_t index = 16;
    for (const Sprite& s : sprites) index += 4 + ((s.name.size() + 3) & ~size_t(3)) + 4 + s.frames.size() * 7 * 4;
    const std::string tmp = path + ".tmp";
    {
        std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
        o.write(sw::dense::kMagic, 4);
        put(o, sw::dense::kVersion);
        put(o, std::uint32_t(scale));
        put(o, std::uint32_t(sprites.size()));
        size_t at = index, i = 0;
        for (const Sprite& s : sprites) {
            put_name(o, s.name);
            put(o, std::uint32_t(s.frames.size()));
            for (const Frame& f : s.frames) {
                for (int v : {f.ox, f.oy, f.w, f.h}) put(o, std::int32_t(v));
                put(o, std::uint32_t(f.opaque ? 1 : 0));
                put(o, std::uint32_t(images[i].empty() ? 0 : at));
                put(o, std::uint32_t(images[i].size()));
                at += (images[i++].size() + 3) & ~size_t(3);
            }
        }
        for (const auto& image : images) {
            o.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
            for (size_t pad = image.size(); pad % 4; ++pad) o.put('\0');
        }
        if (!o) {
            std::fprintf(stderr, "pack: cannot write %s\n", tmp.c_str());
            return false;
        }
    }
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: silkward_pack LIST OUT [ART]\n");
        return 2;
    }
    std::ifstream list(argv[1]);
    if (!list) {
        std::fprintf(stderr, "pack: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<Sprite> sprites;
    std::vector<Font> fonts;
    std::string line;
    int scale = 1;
    while (std::getline(list, line)) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        if (word == "scale") {
            in >> scale;
            if (scale < 1 || !sprites.empty() || !fonts.empty()) {
                std::fprintf(stderr, "pack: the scale comes first, and is 1 or more\n");
                return 1;
            }
        } else if (word == "sprite") {
            Sprite s;
            in >> s.name >> s.origin_x >> s.origin_y;
            if (in >> s.box[0] >> s.box[1] >> s.box[2] >> s.box[3]) s.has_box = true;
            s.origin_x *= scale;
            s.origin_y *= scale;
            for (int& v : s.box) v *= scale;
            sprites.push_back(std::move(s));
        } else if (word == "font") {
            Font f;
            in >> f.path >> f.px;
            f.px *= scale;
            fonts.push_back(std::move(f));
        } else if ((word == "frame" || word == "like") && !sprites.empty()) {
            std::string path;
            std::getline(in >> std::ws, path);
            Sprite& s = sprites.back();
            if (word == "frame") {
                s.files.push_back(path);
                s.likes.emplace_back();
            } else if (!s.likes.empty()) {
                s.likes.back() = path;
            }
        }
    }
    for (Sprite& s : sprites) {
        for (size_t i = 0; i < s.files.size(); ++i) {
            Frame fr;
            if (!load_frame(s.files[i], s.likes[i], scale, s, fr)) return 1;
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
    for (Font& f : fonts)
        if (!bake_font(f)) return 1;

    // The index comes first and the data after it, so a frame's offset is known once
    // the index's size is.
    std::vector<std::vector<std::uint8_t>> blobs;
    size_t index = 16;
    for (const Sprite& s : sprites) {
        index += 4 + ((s.name.size() + 3) & ~size_t(3)) + 8 * 4 + 4 + s.frames.size() * 8 * 4;
        for (const Frame& f : s.frames) {
            blobs.push_back(compress(f));
            if (blobs.back().empty()) return 1;
        }
    }
    for (const Font& f : fonts) {
        const std::string name = f.path.substr(f.path.find_last_of('/') + 1);
        index += 4 + ((name.size() + 3) & ~size_t(3)) + 5 * 4 + kGlyphs * 8 + ((kGlyphs * kGlyphs * 2 + 3) & ~size_t(3));
    }
    const std::string tmp = std::string(argv[2]) + ".tmp";
    {
        std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
        o.write(sw::pack::kMagic, 4);
        put(o, sw::pack::kVersion);
        put(o, std::uint32_t(sprites.size()));
        put(o, std::uint32_t(fonts.size()));
        auto aligned = [](size_t n) { return (n + 3) & ~size_t(3); };
        // The glyphs come before the frames, so that the index and the fonts, all
        // that the game needs to start, are the pack's first bytes.
        size_t glyphs = 0;
        for (const Font& f : fonts)
            for (const auto& a : f.alpha) glyphs += aligned(a.size());
        size_t glyph_at = index, at = index + glyphs, blob = 0;
        for (const Sprite& s : sprites) {
            put_name(o, s.name);
            for (int v : {s.width, s.height, s.origin_x, s.origin_y, s.box[0], s.box[1], s.box[2], s.box[3]})
                put(o, std::int32_t(v));
            put(o, std::uint32_t(s.frames.size()));
            for (const Frame& f : s.frames) {
                for (int v : {f.ox, f.oy, f.w, f.h}) put(o, std::int32_t(v));
                put(o, std::uint32_t(f.opaque ? 1 : 0));
                put(o, std::uint32_t(at));
                put(o, std::uint32_t(blobs[blob].size()));
                put(o, std::uint32_t(f.px.size() * 4 + f.spans.size() * 2));
                at += aligned(blobs[blob++].size());
            }
        }
        for (const Font& f : fonts) {
            put_name(o, f.path.substr(f.path.find_last_of('/') + 1));
            for (int v : {f.px, f.line_skip, f.height}) put(o, std::int32_t(v));
            put(o, std::uint32_t(kFirstChar));
            put(o, std::uint32_t(kGlyphs));
            for (int g = 0; g < kGlyphs; ++g) {
                put(o, std::int32_t(f.widths[size_t(g)]));
                put(o, std::uint32_t(glyph_at));
                glyph_at += aligned(f.alpha[size_t(g)].size());
            }
            o.write(reinterpret_cast<const char*>(f.steps.data()), std::streamsize(f.steps.size() * 2));
            for (size_t pad = f.steps.size() * 2; pad % 4; ++pad) o.put('\0');
        }
        if (size_t(o.tellp()) != index) {
            std::fprintf(stderr, "pack: index size mismatch\n");
            return 1;
        }
        auto put_blob = [&](const std::uint8_t* p, size_t n) {
            o.write(reinterpret_cast<const char*>(p), std::streamsize(n));
            for (size_t pad = n; pad % 4; ++pad) o.put('\0');
        };
        for (const Font& f : fonts)
            for (const auto& a : f.alpha) put_blob(a.data(), a.size());
        for (const auto& b : blobs) put_blob(b.data(), b.size());
        if (!o) {
            std::fprintf(stderr, "pack: cannot write %s\n", tmp.c_str());
            return 1;
        }
    }
    if (std::rename(tmp.c_str(), argv[2]) != 0) return 1;
    if (argc == 4 && !write_dense_art(sprites, scale, argv[3])) return 1;
    return 0;
}
