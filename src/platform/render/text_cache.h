// The text fonts of the loaded packs, and the images of the lines drawn lately: the
// same labels are drawn frame after frame, so a line is laid out once and kept.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "../../engine/render.h"
#include "lru_cache.h"
#include "pack_reader.h"
#include "pixmap.h"

namespace sw {

class TextCache {
public:
    static constexpr size_t kLines = 512;

    void add_fonts(std::vector<BakedFont> fonts);
    // The font file's name (folders aside) at a pixel size, as the packs bake it;
    // -1 if no pack has it.
    FontId load(const std::string& path, int pixel_size);
    // The loaded font's file name and pixel size; false for no such font.
    bool describe(FontId font, std::string& name, int& pixel_size) const;
    int line_height(FontId font) const;
    int width(FontId font, const std::string& line) const;
    // The line in white, its alpha in every channel; null for no such font.
    const Pixmap* line_image(FontId font, const std::string& line);

private:
    struct Key {
        FontId font;
        std::string text;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const { return std::hash<std::string>{}(k.text) * 31 + size_t(k.font); }
    };
    const BakedFont* font(FontId id) const {
        return id >= 0 && size_t(id) < loaded_.size() ? &baked_[size_t(loaded_[size_t(id)])] : nullptr;
    }
    std::vector<BakedFont> baked_;  // every font of every loaded pack
    std::vector<int> loaded_;       // loaded font id -> index into baked_
    LruCache<Key, Pixmap, KeyHash> lines_;
};

}  // namespace sw
