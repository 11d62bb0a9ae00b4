// Any bytes at all as an art pack. The reader either refuses them or hands the
// compositor sizes it can draw from: every frame it keeps decodes within the memory
// it asked for (or is found damaged), its spans steer the blending inside the
// frame, and every line of text lays out within the line's own image. The
// sanitizers watch for any read or write out of bounds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/lz4_block.h"
#include "platform/render/pack_reader.h"
#include "platform/render/raster.h"
#include "platform/render/text_cache.h"

namespace {

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz_pack: %s\n", what);
    std::abort();
}

void draw_frames(const sw::PackContents& pack) {
    sw::Pixmap screen(480, 800, 0xFF000000u);
    for (const sw::PackSprite& sprite : pack.sprites)
        for (const sw::PackFrame& f : sprite.frames) {
            check(f.w >= 0 && f.h >= 0 && f.ox >= 0 && f.oy >= 0, "a crop of negative size or place");
            check(f.ox + f.w <= sprite.info.width && f.oy + f.h <= sprite.info.height, "a crop off its canvas");
            if (f.w == 0 || f.h == 0) continue;
            std::vector<std::uint8_t> stored(f.stored);
            if (!pack.file->read(f.offset, f.stored, stored.data())) continue;
            std::unique_ptr<std::uint32_t[]> raw(new std::uint32_t[(f.raw + 3) / 4]);
            sw::Lz4Block block(stored.data(), stored.size(), reinterpret_cast<std::uint8_t*>(raw.get()), f.raw);
            // Piece by piece, as decoding ahead does.
            sw::Lz4Block::State state;
            while ((state = block.step(997)) == sw::Lz4Block::State::More) {}
            if (state != sw::Lz4Block::State::Done) continue;
            const auto* spans = reinterpret_cast<const std::uint16_t*>(raw.get() + size_t(f.w) * size_t(f.h));
            if (!sw::spans_fit(spans, f.w, f.h)) continue;
            const sw::FrameView view{f.ox, f.oy, f.w, f.h, raw.get(), spans, f.opaque};
            sw::blit(screen, view, 240 - f.w / 2, 400 - f.h / 2, sw::Modulate{}, sw::Blend::Normal);
            const auto half = sw::halve_frame(sw::tint_frame(view, 0x80C0FF)->view);
            sw::blit(screen, half->view, -3, -5, sw::make_modulate(0xFFFFFF, 0.5), sw::Blend::Add);
        }
}

void lay_out_text(const sw::PackContents& pack) {
    sw::TextCache text;
    text.add_fonts(pack.fonts);
    std::string every;
    for (int c = 1; c < 256; ++c) every += char(c);
    for (const sw::BakedFont& f : pack.fonts) {
        if (f.name.find('/') != std::string::npos) continue;  // the game names fonts by their file's name
        const sw::FontId id = text.load(f.name, f.px);
        check(id >= 0, "a font of the pack that cannot be loaded");
        for (const std::string& line : {every, std::string("?"), std::string("Best: 1234")}) {
            const sw::Pixmap* img = text.line_image(id, line);
            check(img && img->w == text.width(id, line) && img->w >= 0, "a line as wide as its image");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::optional<sw::PackContents> pack = sw::read_pack(sw::PackFile::in_memory({data, data + size}));
    if (!pack) return 0;
    draw_frames(*pack);
    lay_out_text(*pack);
    return 0;
}
