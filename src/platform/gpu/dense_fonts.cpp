/*
 * Loads a pack's fonts into a text cache and draws lines from it, looking up each font and size
 * once and keeping the id.
 */
#include "dense_fonts.h"

#include "../render/pack_reader.h"

namespace sw {

bool DenseFonts::load(const std::string& pack_path) {
    std::optional<PackContents> pack = read_pack(PackFile::open(pack_path));
    if (!pack || pack->fonts.empty()) return false;
    text_.add_fonts(std::move(pack->fonts));
    ids_.clear();
    loaded_ = true;
    return true;
}

const Pixmap* DenseFonts::line(const std::string& font, int pixel_size, const std::string& text) {
    if (!loaded_ || text.empty()) return nullptr;
    const std::pair key{font, pixel_size};
    auto it = ids_.find(key);
    // A negative id is kept too, so a missing font is not looked up again until load clears the
    // map.
    if (it == ids_.end()) it = ids_.emplace(key, text_.load(font, pixel_size * density_)).first;
    return it->second < 0 ? nullptr : text_.line_image(it->second, text);
}

}  // namespace sw
