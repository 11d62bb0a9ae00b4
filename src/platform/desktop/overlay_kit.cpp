/*
 * Draws text and soft-edged shapes through SDL for the overlays. Text is measured, wrapped and
 * drawn with fonts that are opened once per pixel size, and each drawn string is kept as a texture
 * under its text, size and colour. The curved parts of shapes are built from rows one pixel high,
 * whose ends are blended by how much of the pixel they cover. The textures belong to one renderer,
 * so drawing with another empties that cache. Without a font, measuring falls back on estimates
 * and text draws nothing, while the shapes still work.
 */
#include "overlay_kit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sw::desktop {

OverlayKit::OverlayKit(std::string font_path) : path_(std::move(font_path)) {}

// Fonts are left alone if SDL_ttf has already been shut down, since they cannot be closed after
// TTF_Quit.
OverlayKit::~OverlayKit() {
    forget_textures();
    // The fonts are closed but SDL_ttf is left running: the game's own text shares it.
    if (TTF_WasInit())
        for (auto& [px, f] : fonts_) TTF_CloseFont(f);
}

void OverlayKit::forget_textures() {
    for (auto& [key, d] : textures_) SDL_DestroyTexture(d.texture);
    textures_.clear();
}

// The size is clamped before the lookup, so 3 and 6 share one entry. The first failure sets
// font_failed_, after which a size not yet open gives null at once, without another try or
// message; sizes already open go on working because the map is looked at first.
TTF_Font* OverlayKit::font(int px) {
    px = std::clamp(px, 6, 200);
    if (auto it = fonts_.find(px); it != fonts_.end()) return it->second;
    if (font_failed_) return nullptr;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        std::fprintf(stderr, "overlay text: %s\n", TTF_GetError());
        font_failed_ = true;
        return nullptr;
    }
    TTF_Font* f = TTF_OpenFont(path_.c_str(), px);
    if (!f) {
        std::fprintf(stderr, "overlay text: cannot open %s: %s\n", path_.c_str(), TTF_GetError());
        font_failed_ = true;
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts_[px] = f;
    return f;
}

bool OverlayKit::has_font() { return font(16) != nullptr; }

int OverlayKit::text_width(const std::string& text, int px) {
    int w = 0, h = 0;
    if (TTF_Font* f = font(px); f && TTF_SizeUTF8(f, text.c_str(), &w, &h) == 0) return w;
    // Estimates 0.55 of the size for each byte: 10 bytes at 20 px give 10 * 20 * 11 / 20 = 110.
    return int(text.size()) * px * 11 / 20;
}

int OverlayKit::line_height(int px) {
    if (TTF_Font* f = font(px)) return TTF_FontLineSkip(f);
    return px * 6 / 5;
}

// Fills lines greedily, one paragraph (up to a newline) at a time and word by word, measuring each
// candidate with text_width(). Runs of spaces between words shrink to one.
std::vector<std::string> OverlayKit::wrap(const std::string& text, int width, int px) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The test is <= so that empty text still gives one empty line, and text ending in a newline
    // gives an empty last line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string para = text.substr(start, end - start);
        std::string line;
        size_t i = 0;
        while (i < para.size()) {
            while (i < para.size() && para[i] == ' ') ++i;
            if (i == para.size()) break;
            size_t j = para.find(' ', i);
            if (j == std::string::npos) j = para.size();
            std::string word = para.substr(i, j - i);
            const std::string longer = line.empty() ? word : line + " " + word;
            if (text_width(longer, px) <= width) {
                line = longer;
            } else {
                if (!line.empty()) lines.push_back(line);
                // A word wider than the box (a folder's path) is broken after a '/' where it
                // can be, else between two characters.
                while (text_width(word, px) > width) {
                    size_t cut = 0;
                    // Tries each slash but a final one and keeps the last cut that fits. With room
                    // for 12 equally wide characters, "/usr/share/pics" is cut at 1, 5, then 11,
                    // giving "/usr/share/" and leaving "pics".
                    for (size_t k = word.find('/'); k != std::string::npos && k + 1 < word.size(); k = word.find('/', k + 1))
                        if (text_width(word.substr(0, k + 1), px) <= width) cut = k + 1;
                    if (cut == 0) {
                        for (size_t k = 1; k < word.size(); ++k) {
                            if ((static_cast<unsigned char>(word[k]) & 0xC0) == 0x80) continue;  // inside a character
                            if (text_width(word.substr(0, k), px) > width) break;
                            cut = k;
                        }
                    }
                    if (cut == 0) {  // not even one character fits: one a line
                        cut = 1;
                        while (cut < word.size() && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) ++cut;
                    }
                    lines.push_back(word.substr(0, cut));
                    word.erase(0, cut);
                }
                // What is left of a broken word starts the next line, so the words after it can
                // still join it.
                line = word;
            }
            i = j;
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

void OverlayKit::text(SDL_Renderer* r, const std::string& text, int x, int y, int px, Rgba c, Align align) {
    if (text.empty()) return;
    // A texture can only be drawn by the renderer that made it, so a new renderer starts with an
    // empty cache.
    if (r != renderer_) {
        forget_textures();
        renderer_ = r;
    }
    // The colour as one number for the key: {32, 33, 36, 255} becomes 0x202124FF. Alpha is part of
    // it because it is set on the cached texture.
    const Uint32 packed = Uint32(c.r) << 24 | Uint32(c.g) << 16 | Uint32(c.b) << 8 | c.a;
    const auto key = std::make_tuple(text, px, packed);
    auto it = textures_.find(key);
    if (it == textures_.end()) {
        TTF_Font* f = font(px);
        if (!f) return;
        // Rendered opaque; the colour's alpha is put on the texture below, so it counts once.
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{c.r, c.g, c.b, 255});
        if (!s) return;
        SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
        const Drawn d{t, s->w, s->h};
        SDL_FreeSurface(s);
        if (!t) return;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(t, c.a);
        // Emptied before the new entry goes in, so the new texture and its iterator survive. The
        // cache therefore holds 97 entries at the most.
        if (textures_.size() > 96) forget_textures();
        it = textures_.emplace(key, d).first;
    }
    const Drawn& d = it->second;
    const int left = align == Align::Left ? x : align == Align::Centre ? x - d.w / 2 : x - d.w;
    const SDL_Rect dst{left, y, d.w, d.h};
    SDL_RenderCopy(r, d.texture, nullptr, &dst);
}

namespace {

// Fills one row between two fractional ends; the caller must have turned blending on. From 2.3 to
// 7.6, a is 3 and b is 7: pixels 3 to 6 are filled, pixel 2 gets 0.7 of the alpha and pixel 7 gets
// 0.6.
void span(SDL_Renderer* r, double left, double right, int y, Rgba c) {
    if (right <= left) return;
    const int a = int(std::ceil(left)), b = int(std::floor(right));
    if (b > a) {
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
        const SDL_Rect row{a, y, b - a, 1};
        SDL_RenderFillRect(r, &row);
    }
    // The partly covered pixel at each end, at its share of the colour.
    auto edge = [&](int x, double cover) {
        if (cover <= 0.02) return;
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, Uint8(c.a * std::min(cover, 1.0)));
        SDL_RenderDrawPoint(r, x, y);
    };
    // When b < a, both ends lie within one pixel: 2.3 to 2.6 gives a = 3 and b = 2, so pixel 2 is
    // drawn once at 0.3.
    if (b >= a) {
        edge(a - 1, a - left);
        edge(b, right - b);
    } else {
        edge(b, right - left);
    }
}

}  // namespace

void OverlayKit::fill_rounded(SDL_Renderer* r, SDL_Rect box, int radius, Rgba c) {
    if (box.w <= 0 || box.h <= 0) return;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    // At most half the shorter side, so the top and bottom rows never overlap and a translucent
    // colour is not blended twice.
    radius = std::clamp(radius, 0, std::min(box.w, box.h) / 2);
    for (int row = 0; row < radius; ++row) {
        // Height of the row's middle above the corner circle's centre. For radius 4, row 0 has dy
        // 3.5 and an inset of 4 - sqrt(16 - 12.25), about 2.06; row 3 has dy 0.5 and an inset of
        // about 0.03.
        const double dy = radius - row - 0.5;
        const double inset = radius - std::sqrt(std::max(0.0, double(radius) * radius - dy * dy));
        span(r, box.x + inset, box.x + box.w - inset, box.y + row, c);
        span(r, box.x + inset, box.x + box.w - inset, box.y + box.h - 1 - row, c);
    }
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    const SDL_Rect middle{box.x, box.y + radius, box.w, box.h - 2 * radius};
    if (middle.h > 0) SDL_RenderFillRect(r, &middle);
}

void OverlayKit::fill_gradient(SDL_Renderer* r, SDL_Rect box, int radius, Rgba top, Rgba bottom) {
    if (box.w <= 0 || box.h <= 0) return;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    radius = std::clamp(radius, 0, std::min(box.w, box.h) / 2);
    auto mix = [](Uint8 a, Uint8 b, double t) { return Uint8(std::lround(a + (b - a) * t)); };
    for (int row = 0; row < box.h; ++row) {
        // Runs from 0 on the first row to 1 on the last; a box one row high takes the top colour
        // instead of dividing by zero.
        const double t = box.h > 1 ? row / double(box.h - 1) : 0;
        const Rgba c{mix(top.r, bottom.r, t), mix(top.g, bottom.g, t), mix(top.b, bottom.b, t), mix(top.a, bottom.a, t)};
        // Distance to the nearer of the top and bottom edges, so both pairs of corners share one
        // formula: in a box 10 high, rows 0 and 9 both give 0.
        const int from_edge = std::min(row, box.h - 1 - row);
        double inset = 0;
        if (from_edge < radius) {
            const double dy = radius - from_edge - 0.5;
            inset = radius - std::sqrt(std::max(0.0, double(radius) * radius - dy * dy));
        }
        span(r, box.x + inset, box.x + box.w - inset, box.y + row, c);
    }
}

void OverlayKit::fill_circle(SDL_Renderer* r, int cx, int cy, int radius, Rgba c) {
    fill_rounded(r, SDL_Rect{cx - radius, cy - radius, 2 * radius, 2 * radius}, radius, c);
}

// Stacks translucent black boxes from the widest inwards, so the shade deepens towards the box.
// All are moved down by half the spread. A spread of 14 steps by 2, giving 7 layers of alpha 36 /
// 3 = 12; a spread of 4 gives 4 layers of alpha 36.
void OverlayKit::shadow(SDL_Renderer* r, SDL_Rect box, int radius, int spread) {
    for (int i = spread; i > 0; i -= std::max(1, spread / 6)) {
        const SDL_Rect s{box.x - i, box.y - i + spread / 2, box.w + 2 * i, box.h + 2 * i};
        fill_rounded(r, s, radius + i, Rgba{0, 0, 0, Uint8(std::max(2, 36 / std::max(1, spread / 4)))});
    }
}

}  // namespace sw::desktop
