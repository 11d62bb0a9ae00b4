// The art pack reader on small packs made here: a good one draws, and each kind of
// damage that could make the compositor read or allocate out of bounds (sizes,
// crops, frame counts, pen steps, an empty font, offsets past the file) is refused
// as a damaged pack, with the game's one line about it.
#include <lz4.h>

#include <cstring>
#include <fstream>
#include <functional>

#include "platform/pack_format.h"
#include "platform/render/pack_reader.h"
#include "runner/headless.h"
#include "support/harness.h"

namespace sw::test {
namespace {

// One sprite of one 2 x 2 frame on a 4 x 4 canvas, and one font of two glyphs ("?"
// and "@"), every field open to damage before the bytes are laid out.
struct SmallPack {
    std::int32_t canvas[4] = {4, 4, 0, 0};  // width, height, origin x, origin y
    std::uint32_t frame_count = 1;
    // x, y, width and height within the canvas: the 2 x 2 frame covers canvas columns and rows 1
    // and 2, which leaves one clear pixel all round.
    std::int32_t crop[4] = {1, 1, 2, 2};
    std::uint32_t raw = 0;             // 0: what the crop needs
    std::uint32_t frame_offset = 0;    // 0: where the frame is
    std::int32_t font[3] = {21, 24, 3};  // pixel size, line skip, image height
    // Character codes run on from the first, so '?' (63) with two glyphs covers 63 and 64, which
    // is '@'.
    std::uint32_t first = '?', glyphs = 2;
    std::int32_t glyph_width[2] = {2, 2};
    std::uint32_t glyph_offset = 0;  // 0: where the first glyph is
    // Pen steps, one for each ordered pair of glyphs, hence 2 x 2. The last character of a text
    // adds its glyph width instead of a step.
    std::int16_t steps[4] = {3, 3, 3, 3};

    // Writes the records first and the data after them. The records must name offsets and sizes
    // known only once the data is laid out, so they go in as zeros and are patched at the end.
    // Damaged fields are written just as they stand, while the pixels and glyph images stay those
    // of the good pack.
    std::vector<std::uint8_t> bytes() const {
        std::vector<std::uint8_t> out;
        auto put = [&](const void* p, size_t n) {
            const auto* b = static_cast<const std::uint8_t*>(p);
            out.insert(out.end(), b, b + n);
            while (out.size() % 4) out.push_back(0);
        };
        auto u32 = [&](std::uint32_t v) { put(&v, 4); };
        // The length counts the letters alone and the padding comes after them: "spr_square" says
        // 10 but takes 12 bytes.
        auto name = [&](const std::string& s) {
            u32(std::uint32_t(s.size()));
            put(s.data(), s.size());
        };
        // The frame's pixels and spans, compressed as the packer does.
        std::vector<std::uint8_t> pixels(24);
        // Opaque red as an ARGB word. Four of them fill bytes 0 to 15, and two 16-bit span values
        // for each of the two rows fill bytes 16 to 23.
        const std::uint32_t red = 0xFFFF0000u;
        for (int i = 0; i < 4; ++i) std::memcpy(&pixels[size_t(i) * 4], &red, 4);
        const std::uint16_t spans[4] = {0, 2, 0, 2};
        std::memcpy(&pixels[16], spans, 8);
        std::vector<char> block(size_t(LZ4_compressBound(int(pixels.size()))));
        // Cut down to what LZ4 really wrote, because block.size() later goes into the frame record
        // as the stored size.
        block.resize(size_t(LZ4_compress_default(reinterpret_cast<const char*>(pixels.data()), block.data(),
                                                 int(pixels.size()), int(block.size()))));

        put(pack::kMagic, 4);
        u32(pack::kVersion);
        u32(1);
        u32(1);
        name("spr_square");
        for (std::int32_t v : canvas) put(&v, 4);
        for (std::int32_t v : {0, 0, 4, 4}) put(&v, 4);
        u32(frame_count);
        const size_t frame_record = out.size();
        for (std::int32_t v : crop) put(&v, 4);
        u32(1);
        u32(0), u32(0), u32(0);  // offset, stored, raw: filled in below
        name("font.ttf");
        for (std::int32_t v : font) put(&v, 4);
        u32(first);
        u32(glyphs);
        const size_t glyph_records = out.size();
        // Capped at the two glyphs the arrays hold, so a larger count could damage the header
        // without reading past them here. A count of 0 writes no glyph records and no steps.
        for (std::uint32_t g = 0; g < std::min<std::uint32_t>(glyphs, 2); ++g) {
            put(&glyph_width[g], 4);
            u32(0);
        }
        put(steps, size_t(std::min<std::uint32_t>(glyphs, 2)) * std::min<std::uint32_t>(glyphs, 2) * 2);

        // Offsets count from the start of the file. The glyph images' place can be taken only
        // after the block and its padding are in.
        const std::uint32_t frame_at = std::uint32_t(out.size());
        put(block.data(), block.size());
        const std::uint32_t glyph_at = std::uint32_t(out.size());
        // Two images of 2 x 3 pixels, one byte a pixel: 6 bytes each, so the second glyph's offset
        // is glyph_at + 6.
        for (int i = 0; i < 12; ++i) out.push_back(std::uint8_t(i * 20));
        // The good crop needs 2 * 2 * 4 bytes of pixels and 2 * 4 of spans, 24 in all. A crop
        // width of -2 makes the sum -8, which wraps to nearly 4 GiB as an unsigned size.
        const std::uint32_t record[3] = {frame_offset ? frame_offset : frame_at, std::uint32_t(block.size()),
                                         raw ? raw : std::uint32_t(crop[2] * crop[3] * 4 + crop[3] * 4)};
        // The crop's 16 bytes and the 4-byte word after it come before the three patched fields,
        // hence 20.
        std::memcpy(&out[frame_record + 20], record, 12);
        for (std::uint32_t g = 0; g < std::min<std::uint32_t>(glyphs, 2); ++g) {
            const std::uint32_t at = glyph_offset ? glyph_offset : glyph_at + g * 6;
            std::memcpy(&out[glyph_records + g * 8 + 4], &at, 4);
        }
        return out;
    }
};

void write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // The temporary stream closes at the end of the statement, so the whole file is written before
    // a test opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST(PackReader, AGoodSmallPackDrawsItsFrameAndText) {
    TempDir dir;
    write(dir.file("good.pak"), SmallPack{}.bytes());
    EngineFixture f;
    ASSERT_TRUE(f.renderer.load_pack(dir.file("good.pak"), f.assets));
    const SpriteId s = f.assets.find("spr_square");
    ASSERT_NE(s, kNoSprite);
    f.renderer.clear(kBlack, 1);
    // Drawn at 10, 10 with its origin at 0, 0, the canvas puts the cropped red on 11 and 12 both
    // ways, and 13 is already its clear edge.
    f.renderer.draw_sprite(SpriteDraw{s, 0, 10, 10});
    EXPECT_EQ(f.renderer.screen_pixel(11, 11), make_colour(255, 0, 0));
    EXPECT_EQ(f.renderer.screen_pixel(12, 12), make_colour(255, 0, 0));
    EXPECT_EQ(f.renderer.screen_pixel(13, 13), kBlack);
    // A packed font is found by its file name and pixel size; the folder plays no part.
    const FontId font = f.renderer.load_font("/any/folder/font.ttf", 21);
    ASSERT_GE(font, 0);
    EXPECT_EQ(f.renderer.text_width(font, "?@?"), 3 + 3 + 2);
    EXPECT_EQ(f.renderer.text_width(font, "x"), 2) << "an unknown character is drawn as \"?\"";
}

TEST(PackReader, DamageThatCouldReadOrAllocateOutOfBoundsIsRefused) {
    struct Case {
        const char* what;
        std::function<void(SmallPack&)> damage;
    };
    // Most entries spoil a single field. Some only fail in combination: a crop from row 3 that is
    // 2 high ends at 5 on a canvas of 4, and two glyphs from character 255 run on to 256.
    const Case cases[] = {
        {"negative canvas width", [](SmallPack& p) { p.canvas[0] = -4; }},
        {"absurd canvas height", [](SmallPack& p) { p.canvas[1] = 1 << 28; }},
        {"absurd origin", [](SmallPack& p) { p.canvas[2] = -(1 << 30); }},
        {"negative crop width", [](SmallPack& p) { p.crop[2] = -2; }},
        {"absurd crop place", [](SmallPack& p) { p.crop[0] = 1 << 30; }},
        {"a crop off its canvas", [](SmallPack& p) { p.crop[1] = 3; }},
        {"more frames than the file could hold", [](SmallPack& p) { p.frame_count = 1u << 30; }},
        {"a frame far bigger than its data could hold",
         [](SmallPack& p) {
             // Canvas, crop and raw size are made to agree, so only the block gives it away: at
             // most 40 stored bytes, which LZ4 could never expand to 256,032,000.
             p.canvas[0] = p.canvas[1] = p.crop[2] = p.crop[3] = 8000;
             p.raw = 8000u * 8000u * 4u + 8000u * 4u;
         }},
        {"frame data past the end of the file", [](SmallPack& p) { p.frame_offset = 1u << 20; }},
        {"a negative pen step", [](SmallPack& p) { p.steps[1] = -3; }},
        {"an absurd pen step", [](SmallPack& p) { p.steps[2] = 32000; }},
        {"a font of no glyphs", [](SmallPack& p) { p.glyphs = 0; }},
        {"more glyphs than characters", [](SmallPack& p) { p.first = 255; }},
        {"a font of no pixel size", [](SmallPack& p) { p.font[0] = 0; }},
        {"a negative line skip", [](SmallPack& p) { p.font[1] = -24; }},
        {"a negative glyph width", [](SmallPack& p) { p.glyph_width[0] = -2; }},
        {"glyph images past the end of the file", [](SmallPack& p) { p.glyph_offset = 1u << 20; }},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh good pack for each case, so no damage carries over from the one before.
        SmallPack p;
        c.damage(p);
        const std::vector<std::uint8_t> bytes = p.bytes();
        EXPECT_FALSE(read_pack(PackFile::in_memory(bytes)));
        write(dir.file("bad.pak"), bytes);
        EngineFixture f;
        EXPECT_FALSE(f.renderer.load_pack(dir.file("bad.pak"), f.assets));
        // The font's records come after the sprite's, so damage found there must not leave the
        // sprite already registered.
        EXPECT_EQ(f.assets.count(), 0) << "nothing of a refused pack is kept";
    }
}

TEST(PackReader, TheGameSaysInOneLineThatADamagedPackCannotBeUsed) {
    TempDir dir;
    SmallPack p;
    p.glyphs = 0;
    write(dir.file("empty_font.pak"), p.bytes());
    HeadlessOptions o;
    o.session.data_dir = dir.file("data");
    o.session.pictures_dir = dir.file("pictures");
    o.session.pack_path = dir.file("empty_font.pak");
    o.frames = 5;
    // Capturing has to start before the run. The exit code is checked without an ASSERT, since
    // leaving the test early would leave stderr captured.
    testing::internal::CaptureStderr();
    EXPECT_EQ(run_headless(o), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "silkward: the art pack " + o.session.pack_path +
                       " is missing or damaged; reinstall the game or name one with --pack\n");
}

}  // namespace
}  // namespace sw::test
