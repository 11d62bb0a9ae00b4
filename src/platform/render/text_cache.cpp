/*
 * Turns a font file name and pixel size into a font id, then measures and draws lines of text with
 * that id. Fonts must be added before they are loaded, and the id indexes a table of positions in
 * the font list. Measuring and drawing share one layout routine, so an image is as wide as its
 * measured line. Finished images are kept per id and text, and the oldest goes when the cache is
 * full.
 */
#include "text_cache.h"

#include <algorithm>
#include <cstdio>

namespace sw {

void TextCache::add_fonts(std::vector<BakedFont> fonts) {
    for (auto& f : fonts) baked_.push_back(std::move(f));
}

FontId TextCache::load(const std::string& path, int pixel_size) {
    // Without a slash, npos + 1 wraps to 0 and the whole path is the name.
    const std::string name = path.substr(path.find_last_of('/') + 1);
    for (size_t i = 0; i < baked_.size(); ++i)
        if (baked_[i].name == name && baked_[i].px == pixel_size) {
            // An index survives growth of baked_, where a pointer would not. Loading the same font
            // twice gives two ids, whose lines are cached apart.
            loaded_.push_back(int(i));
            return FontId(loaded_.size() - 1);
        }
    std::fprintf(stderr, "text: %s at %d px is not in the art pack\n", name.c_str(), pixel_size);
    return -1;
}

bool TextCache::describe(FontId id, std::string& name, int& pixel_size) const {
    const BakedFont* f = font(id);
    if (!f) return false;
    name = f->name;
    pixel_size = f->px;
    return true;
}

int TextCache::line_height(FontId id) const {
    const BakedFont* f = font(id);
    return f ? f->line_skip : 0;
}

int TextCache::width(FontId id, const std::string& line) const {
    const BakedFont* f = font(id);
    if (!f || line.empty()) return 0;
    return f->lay_out(line, [](int, int) {});
}

// A line is its glyphs' one-character images laid at their pen positions, their
// alphas or-ed together where they overlap.
const Pixmap* TextCache::line_image(FontId id, const std::string& line) {
    const BakedFont* f = font(id);
    if (!f) return nullptr;
    Key key{id, line};
    if (Pixmap* hit = lines_.find(key)) return hit;
    Pixmap pm(width(id, line), f->height);
    f->lay_out(line, [&](int g, int pen) {
        const int gw = f->widths[size_t(g)];
        const std::uint8_t* a = f->alpha[size_t(g)].data();
        for (int y = 0; y < f->height; ++y) {
            std::uint32_t* row = pm.row(y);
            // Clips the glyph to the image: with pen at -2, x starts at 2.
            for (int x = std::max(0, -pen); x < gw && pen + x < pm.w; ++x) {
                const std::uint32_t v = (row[pen + x] & 255) | a[size_t(y) * size_t(gw) + size_t(x)];
                // Copies the alpha into all four bytes: 0x80 becomes 0x80808080.
                row[pen + x] = v * 0x01010101u;
            }
        }
    });
    if (lines_.size() >= kLines) lines_.take_oldest();
    return &lines_.insert(key, std::move(pm), 1)->value;
}

}  // namespace sw
