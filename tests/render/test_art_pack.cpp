// The art pack of the compositor: text laid out from the baked glyphs matches the
// font rasteriser's own lines, frames decoded ahead a piece at a time draw exactly as
// frames decoded when drawn, and a damaged pack is refused or loses only the damaged
// frame.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/render/pack_reader.h"
#include "silkward/settings.h"
#include "support/harness.h"

namespace sw::test {
namespace {

std::vector<char> read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(BakedText, LinesMatchTheRasterisersOwnPixelForPixel) {
    EngineFixture f;
    ASSERT_TRUE(f.renderer.load_pack(SILKWARD_TEST_PACK, f.assets));
    const FontId font = f.renderer.load_font(settings::kFontPath, 21);
    ASSERT_GE(font, 0);
    ASSERT_EQ(TTF_Init(), 0);
    TTF_Font* ttf = TTF_OpenFont(settings::kFontPath, 21);
    ASSERT_NE(ttf, nullptr);
    // Kerned pairs, overlapping glyphs (the "tt" and "rt" of bold type), descenders,
    // digits and punctuation, a leading space.
    for (const std::string line : {"LETTER MATCH", "Sorry, you don't have enough", "to abort this mini game?",
                                   "AVATAR To Wy jj", "Best: 1234567890", " the image", "~!@#$%^&*()_+{}|:<>?"}) {
        SCOPED_TRACE(line);
        SDL_Surface* raw = TTF_RenderUTF8_Blended(ttf, line.c_str(), SDL_Color{255, 255, 255, 255});
        ASSERT_NE(raw, nullptr);
        SDL_Surface* ref = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
        EXPECT_EQ(f.renderer.text_width(font, line), ref->w);
        EXPECT_EQ(f.renderer.line_height(font), TTF_FontLineSkip(ttf));
        f.renderer.set_target(kScreen);
        f.renderer.clear(kBlack, 1);
        f.renderer.draw_text_line(font, line, 3, 5, kWhite, 1);
        int differ = 0;
        for (int y = 0; y < ref->h; ++y)
            for (int x = 0; x < ref->w; ++x) {
                const std::uint32_t a =
                    reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(ref->pixels) + y * ref->pitch)[x] >> 24;
                differ += colour_red(*f.renderer.screen_pixel(3 + x, 5 + y)) != int(a);
            }
        EXPECT_EQ(differ, 0);
        SDL_FreeSurface(ref);
    }
    TTF_CloseFont(ttf);
}

// Frames with nothing on them but a clear: each leaves time for decoding ahead.
void idle_frames(SoftRenderer& r, int n) {
    for (int i = 0; i < n; ++i) {
        r.begin_frame();
        r.clear(kBlack, 1);
        r.clear(kBlack, 1);
        r.end_frame();
    }
}

TEST(ArtPack, FramesDecodedAheadDrawExactlyAsFramesDecodedWhenDrawn) {
    struct Case {
        const char* sprite;
        int frame;
        double scale;
        Colour tint;
    };
    // A full-screen backdrop takes several frames to decode ahead; the figure's
    // layers come halved and tinted as the main menu's preview draws them.
    const Case cases[] = {{"bg_menu", 0, 1, kWhite},
                          {"bg_preview_frame_9", 0, 0.5, kWhite},
                          {"spr_chr_abayaA", 1, 0.5, make_colour(200, 40, 90)},
                          {"spr_chr_hijabA", 2, 1, make_colour(20, 160, 220)}};
    EngineFixture ahead, now;
    ASSERT_TRUE(ahead.renderer.load_pack(SILKWARD_TEST_PACK, ahead.assets));
    ASSERT_TRUE(now.renderer.load_pack(SILKWARD_TEST_PACK, now.assets));
    // Once the game has drawn a frame, decoding ahead waits for frames with time to spare.
    idle_frames(ahead.renderer, 1);
    for (const Case& c : cases) ahead.renderer.prefetch(ahead.assets.find(c.sprite), c.frame, c.scale, c.tint);
    // The backdrop is decoded over several frames, and is in the cache only once whole.
    idle_frames(ahead.renderer, 1);
    EXPECT_EQ(ahead.renderer.decoded_bytes(), 0u);
    idle_frames(ahead.renderer, 40);
    EXPECT_GT(ahead.renderer.decoded_bytes(), 0u);
    for (EngineFixture* f : {&ahead, &now}) {
        f->renderer.begin_frame();
        f->renderer.clear(kBlack, 1);
        for (const Case& c : cases) {
            const SpriteId s = f->assets.find(c.sprite);
            ASSERT_NE(s, kNoSprite) << c.sprite;
            f->renderer.draw_sprite(SpriteDraw{s, c.frame, 240, 400, c.scale, c.scale, 0, c.tint, 0.9});
        }
        f->renderer.end_frame();
    }
    EXPECT_EQ(ahead.renderer.screen().px, now.renderer.screen().px);
}

TEST(ArtPack, WhatTheGameAsksForBeforeItsFirstFrameIsReadyForThatFrame) {
    EngineFixture early, late;
    ASSERT_TRUE(early.renderer.load_pack(SILKWARD_TEST_PACK, early.assets));
    ASSERT_TRUE(late.renderer.load_pack(SILKWARD_TEST_PACK, late.assets));
    const Colour tint = make_colour(20, 160, 220);
    early.renderer.prefetch(early.assets.find("bg_menu"), 0, 1, kWhite);
    early.renderer.prefetch(early.assets.find("spr_chr_hijabA"), 2, 1, tint);
    const size_t ready = early.renderer.decoded_bytes();
    EXPECT_GE(ready, size_t(kRoomWidth) * kRoomHeight * 4) << "the whole backdrop, before any frame";
    for (EngineFixture* f : {&early, &late}) {
        f->renderer.begin_frame();
        f->renderer.clear(kBlack, 1);
        f->renderer.draw_stretched(f->assets.find("bg_menu"), 0, 0, 0, kRoomWidth, kRoomHeight, kWhite, 1);
        f->renderer.draw_sprite(SpriteDraw{f->assets.find("spr_chr_hijabA"), 2, 240, 400, 1, 1, 0, tint, 1});
        f->renderer.end_frame();
    }
    EXPECT_EQ(early.renderer.decoded_bytes(), ready) << "the first frame decoded nothing more";
    EXPECT_EQ(early.renderer.screen().px, late.renderer.screen().px);
}

TEST(ArtPack, ATruncatedPackIsRefusedAndADamagedFrameIsLeftOut) {
    TempDir dir;
    const std::vector<char> pack = read_all(SILKWARD_TEST_PACK);
    ASSERT_GT(pack.size(), 100000u);
    for (size_t keep : {size_t(0), size_t(15), size_t(2000), pack.size() / 2}) {
        std::ofstream(dir.file("cut.pak"), std::ios::binary).write(pack.data(), std::streamsize(keep));
        EngineFixture f;
        EXPECT_FALSE(f.renderer.load_pack(dir.file("cut.pak"), f.assets)) << keep << " bytes";
    }
    // Overwrite the middle of the data: the index stays good, some frames do not.
    std::vector<char> damaged = pack;
    for (size_t i = damaged.size() / 2; i < damaged.size() / 2 + 200000; ++i) damaged[i] = char(i * 31);
    std::ofstream(dir.file("bad.pak"), std::ios::binary).write(damaged.data(), std::streamsize(damaged.size()));
    // Both when drawn and when decoded ahead a piece at a time.
    for (const bool decode_ahead : {false, true}) {
        EngineFixture f;
        ASSERT_TRUE(f.renderer.load_pack(dir.file("bad.pak"), f.assets));
        for (SpriteId s = 0; s < SpriteId(f.assets.count()); ++s) {
            const SpriteInfo* info = f.assets.get(s);
            for (int fr = 0; fr < int(info->frames.size()); ++fr) {
                if (decode_ahead) {
                    f.renderer.prefetch(s, fr, 1, kWhite);
                    idle_frames(f.renderer, 4);
                }
                f.renderer.draw_sprite(SpriteDraw{s, fr, 240, 400});  // must not crash or read outside
            }
        }
        EXPECT_LE(f.renderer.decoded_bytes(), SoftRenderer::kDecodedBudget);
    }
}

// The page writes the pack's index first and its frames once the player acts: what
// the game asks for or draws meanwhile is not taken for damaged art.
TEST(ArtPack, FramesHeldOnTheirWayAreDrawnOnceTheyAreIn) {
    TempDir dir;
    const std::vector<char> pack = read_all(SILKWARD_TEST_PACK);
    const std::optional<PackContents> index = read_pack(PackFile::open(SILKWARD_TEST_PACK));
    ASSERT_TRUE(index);
    size_t split = pack.size();
    for (const PackSprite& sprite : index->sprites)
        for (const PackFrame& frame : sprite.frames)
            if (frame.stored) split = std::min(split, size_t(frame.offset));
    std::vector<char> head = pack;
    std::fill(head.begin() + std::ptrdiff_t(split), head.end(), '\0');
    std::ofstream(dir.file("coming.pak"), std::ios::binary).write(head.data(), std::streamsize(head.size()));

    EngineFixture f, whole;
    ASSERT_TRUE(f.renderer.load_pack(dir.file("coming.pak"), f.assets));
    ASSERT_TRUE(whole.renderer.load_pack(SILKWARD_TEST_PACK, whole.assets));
    f.renderer.hold_frames(true);
    const auto draw = [](EngineFixture& e) {
        e.renderer.begin_frame();
        e.renderer.clear(kBlack, 1);
        e.renderer.draw_stretched(e.assets.find("bg_menu"), 0, 0, 0, kRoomWidth, kRoomHeight, kWhite, 1);
        e.renderer.end_frame();
    };
    f.renderer.prefetch(f.assets.find("bg_menu"), 0, 1, kWhite);
    draw(f);
    EXPECT_EQ(f.renderer.decoded_bytes(), 0u);
    std::fstream(dir.file("coming.pak"), std::ios::binary | std::ios::in | std::ios::out)
        .write(pack.data(), std::streamsize(pack.size()));
    f.renderer.hold_frames(false);
    draw(f);
    draw(whole);
    EXPECT_EQ(f.renderer.screen().px, whole.renderer.screen().px);
}

TEST(ArtPack, DenserPacksHoldTheSameArtWithTheSameLogicalCropsAndOrigins) {
    const std::optional<PackContents> base = read_pack(PackFile::open(SILKWARD_TEST_PACK));
    ASSERT_TRUE(base);
    for (int density : {2, 3}) {
        std::string path = SILKWARD_TEST_PACK;
        path.insert(path.size() - 4, "@" + std::to_string(density) + "x");
        SCOPED_TRACE(path);
        const std::optional<PackContents> dense = read_pack(PackFile::open(path));
        ASSERT_TRUE(dense);
        ASSERT_EQ(dense->sprites.size(), base->sprites.size());
        for (size_t i = 0; i < base->sprites.size(); ++i) {
            const PackSprite &a = base->sprites[i], &b = dense->sprites[i];
            SCOPED_TRACE(a.info.name);
            ASSERT_EQ(b.info.name, a.info.name);
            EXPECT_EQ(b.info.width, a.info.width * density);
            EXPECT_EQ(b.info.height, a.info.height * density);
            EXPECT_EQ(b.info.origin_x, a.info.origin_x * density);
            EXPECT_EQ(b.info.origin_y, a.info.origin_y * density);
            ASSERT_EQ(b.frames.size(), a.frames.size());
            for (size_t f = 0; f < a.frames.size(); ++f) {
                EXPECT_EQ(b.frames[f].ox, a.frames[f].ox * density);
                EXPECT_EQ(b.frames[f].oy, a.frames[f].oy * density);
                EXPECT_EQ(b.frames[f].w, a.frames[f].w * density);
                EXPECT_EQ(b.frames[f].h, a.frames[f].h * density);
            }
        }
        ASSERT_EQ(dense->fonts.size(), base->fonts.size());
        for (size_t i = 0; i < base->fonts.size(); ++i) {
            EXPECT_EQ(dense->fonts[i].name, base->fonts[i].name);
            EXPECT_EQ(dense->fonts[i].px, base->fonts[i].px * density) << "21, 42 and 63 px";
        }
    }
}

}  // namespace
}  // namespace sw::test
