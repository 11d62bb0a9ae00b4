// The text fonts baked for a denser screen, for an art source that draws sprites
// from art of that density to draw the game's text at it as well. The game lays its
// text out with the 1x font, so each line stands where it stands at 1x; only its
// glyphs come from here, as the software compositor draws them at that density.
#pragma once
#include <map>
#include <string>
#include <utility>

#include "../render/text_cache.h"

namespace sw {

class DenseFonts {
public:
    explicit DenseFonts(int density) : density_(density) {}
    // Reads the fonts of a pack baked at this density (any sprites in it are not
    // read); false if it is not a pack or holds no font.
    bool load(const std::string& pack_path);
    bool loaded() const { return loaded_; }
    // The line in the font the game loaded as `font` at `pixel_size` (its 1x size),
    // drawn at this density: white, its alpha in every channel. Null if this density
    // has no such font.
    const Pixmap* line(const std::string& font, int pixel_size, const std::string& text);

private:
    int density_;
    bool loaded_ = false;
    TextCache text_;
    std::map<std::pair<std::string, int>, FontId> ids_;  // font name, 1x size -> id here
};

}  // namespace sw
