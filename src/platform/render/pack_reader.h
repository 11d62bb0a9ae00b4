// Reading the baked art pack (its layout is in pack_format.h): the index of every
// sprite's frames and the text fonts' glyphs. The reader refuses a pack it could not
// draw from safely, so that everything after it can trust the sizes it was given.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../../engine/assets.h"

namespace sw {

// An open pack. Frames are read from it when they are decoded, so the compressed art
// stays in the system's file cache rather than in the game's memory. A pack held in
// memory (made by a test or a fuzzer) reads the same way.
class PackFile {
public:
    static std::unique_ptr<PackFile> open(const std::string& path);
    static std::unique_ptr<PackFile> in_memory(std::vector<std::uint8_t> bytes);
    ~PackFile();
    PackFile(const PackFile&) = delete;
    PackFile& operator=(const PackFile&) = delete;

    size_t size() const { return size_; }
    bool read(size_t offset, size_t n, std::uint8_t* out) const;
    bool inside(std::uint32_t offset, size_t n) const { return offset <= size_ && n <= size_ - offset; }

private:
    PackFile() = default;
    int fd_ = -1;
    size_t size_ = 0;
    std::vector<std::uint8_t> bytes_;
};

// Where a frame's compressed pixels are in the pack and how big they come out.
struct PackFrame {
    int ox = 0, oy = 0, w = 0, h = 0;  // crop rectangle on the sprite's canvas
    bool opaque = false;
    std::uint32_t offset = 0, stored = 0, raw = 0;
};

struct PackSprite {
    SpriteInfo info;
    std::vector<PackFrame> frames;
};

// A font rasterised at build time: each glyph's alpha image, all of one height, and
// the pen step from each glyph to each glyph that follows it.
struct BakedFont {
    std::string name;
    int px = 0, line_skip = 0, height = 0;
    std::uint32_t first = 0, count = 0;
    std::vector<int> widths;
    std::vector<std::vector<std::uint8_t>> alpha;  // each glyph's image
    std::vector<std::int16_t> steps;
    int glyph(unsigned char c) const;
    // Calls each(glyph, pen x) for the glyphs of a line in order; returns the line's width.
    template <class Each> int lay_out(const std::string& line, Each each) const {
        int pen = 0, last = -1;
        for (unsigned char c : line) {
            const int g = glyph(c);
            if (g < 0) continue;
            if (last >= 0) pen += steps[size_t(last) * count + size_t(g)];
            last = g;
            each(g, pen);
        }
        return last < 0 ? 0 : pen + widths[size_t(last)];
    }
};

struct PackContents {
    std::unique_ptr<PackFile> file;
    std::vector<PackSprite> sprites;
    std::vector<BakedFont> fonts;
};

// The pack's index and its fonts; nothing if the file cannot be read or its index is
// damaged or out of bounds.
std::optional<PackContents> read_pack(std::unique_ptr<PackFile> file);

// True when a decoded frame's row spans, which steer the blending loops, stay inside it.
bool spans_fit(const std::uint16_t* spans, int w, int h);

}  // namespace sw
