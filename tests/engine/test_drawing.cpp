// The drawing vocabulary through the software compositor: tints, opacity,
// blending, scaling, text alignment, off-screen images and pixel reads.
#include "support/harness.h"

namespace sw::test {
namespace {

class DrawingTest : public ::testing::Test {
protected:
    // The test framework builds a new fixture object for each test, so sprites, blend mode and
    // drawing state do not carry over from one test to the next.
    EngineFixture f;
    Draw& d() { return f.engine.draw(); }
    // Takes the value out of the optional without a check, so the point must lie on the screen.
    Colour at(int x, int y) { return *f.renderer.screen_pixel(x, y); }
    // The target is set before the clear, or the clear would hit whatever surface was being drawn
    // to.
    void blank() { f.renderer.set_target(kScreen), f.renderer.clear(kBlack, 1); }
};

// A white sprite shows the tint itself, since 255 * tint / 255 = tint. With its origin at (10,
// 10), the 20-pixel sprite drawn at 50 covers 40 to 59.
TEST_F(DrawingTest, TintMultipliesChannelsAndOpacityIsClamped) {
    const SpriteId white = f.solid("spr_white", 20, 20, 0xFFFFFFFF, 10, 10);
    blank();
    d().sprite_ext(white, 0, 50, 50, 1, 1, 0, kPanelBlue, 1);
    EXPECT_EQ(at(50, 50), kPanelBlue);
    EXPECT_EQ(at(40, 40), kPanelBlue) << "the origin is the sprite's centre";
    EXPECT_EQ(at(39, 39), kBlack);
    d().sprite_ext(white, 0, 100, 100, 1, 1, 0, kBlack, 1);
    EXPECT_EQ(at(100, 100), kBlack) << "a black tint draws black, not transparent";
    blank();
    d().sprite_ext(white, 0, 50, 50, 1, 1, 0, kWhite, 7);
    EXPECT_EQ(at(50, 50), kWhite) << "levels above 1 draw fully opaque";
    blank();
    d().sprite_ext(white, 0, 50, 50, 1, 1, 0, kWhite, -3);
    EXPECT_EQ(at(50, 50), kBlack) << "negative levels are hidden";
    // The hidden draw above left this pixel black, so half of white gives about 127.5, within 1 of
    // 128.
    d().sprite_ext(white, 0, 50, 50, 1, 1, 0, kWhite, 0.5);
    EXPECT_NEAR(colour_red(at(50, 50)), 128, 1);
}

TEST_F(DrawingTest, AdditiveBlendingAddsAndRectanglesUseTheDrawingOpacity) {
    // Each channel of the grey is 0x40 = 64, so adding it to (100, 50, 10) gives (164, 114, 74).
    const SpriteId grey = f.solid("spr_grey", 4, 4, 0xFF404040);
    blank();
    d().rect(0, 0, 480, 800, make_colour(100, 50, 10), 1);
    d().set_blend(Blend::Add);
    d().sprite(grey, 0, 0, 0);
    // The blend mode stays set until changed. Left on additive, the black rectangle below would
    // change nothing.
    d().set_blend(Blend::Normal);
    EXPECT_EQ(at(1, 1), make_colour(164, 114, 74));
    // Black at 0.6 leaves 40% of what is beneath: 100 * 0.4 = 40 in the red channel.
    d().set_alpha(0.6);
    d().set_colour(kBlack);
    d().rect(10, 10, 20, 20);
    EXPECT_NEAR(colour_red(at(15, 15)), 40, 1);
    EXPECT_EQ(at(20, 20), make_colour(100, 50, 10)) << "the far edge is not filled";
}

TEST_F(DrawingTest, ScaledDrawsCoverTheScaledBoxAndStretchFillsTheRectangle) {
    const SpriteId white = f.solid("spr_white", 10, 10, 0xFFFFFFFF, 5, 5);
    blank();
    // The origin scales with the sprite: 5 * 3 = 15 puts the left edge at 85 and the right at 115,
    // and 5 * 0.5 = 2.5 makes the rows run from 97.5 to 102.5.
    d().sprite_ext(white, 0, 100, 100, 3, 0.5, 0, kWhite, 1);
    EXPECT_EQ(at(86, 100), kWhite);
    EXPECT_EQ(at(113, 101), kWhite);
    EXPECT_EQ(at(83, 100), kBlack);
    EXPECT_EQ(at(100, 104), kBlack);
    blank();
    // The rectangle's corner is given directly and the sprite's origin is not applied. Otherwise
    // the picture would start left of 240 and cover the point checked at 238.
    d().stretched(white, 0, 240, 400, 240, 400, kWhite, 1);
    EXPECT_EQ(at(241, 401), kWhite);
    EXPECT_EQ(at(478, 798), kWhite);
    EXPECT_EQ(at(238, 500), kBlack);
}

TEST_F(DrawingTest, HalfSizeDrawsAverageTwoByTwoBlocksOfTheCanvasGrid) {
    // One white pixel at an odd place on the canvas lands in the block that holds it,
    // whatever the crop, so the layers of a half-size figure stay aligned.
    std::vector<std::uint32_t> px(100, 0);
    // Column 3, row 5. Halved, columns 2 and 3 become column 1 and rows 4 and 5 become row 2, so
    // drawing at (100, 100) puts it at (101, 102), with 255 / 4, about 64, of white.
    px[size_t(5 * 10 + 3)] = 0xFFFFFFFF;
    const SpriteId dot = f.renderer.add_sprite(f.assets, "spr_dot", 10, 10, {px});
    blank();
    d().sprite_ext(dot, 0, 100, 100, 0.5, 0.5, 0, kWhite, 1);
    EXPECT_NEAR(colour_red(at(101, 102)), 64, 1) << "a quarter of the block is white";
    EXPECT_EQ(at(102, 102), kBlack);
    EXPECT_EQ(at(101, 101), kBlack);
    d().sprite_ext(dot, 0, 200, 200, 0.5, 0.5, 0, kPanelBlue, 1);
    EXPECT_NEAR(colour_blue(at(201, 202)), 205 / 4, 1) << "tinted before it is halved";
    EXPECT_NEAR(colour_red(at(201, 202)), 55 / 4, 1);
}

TEST_F(DrawingTest, OffscreenCaptureOverBlackIsOpaqueAndSavesAsPng) {
    TempDir dir;
    blank();
    d().rect(0, 0, 480, 800, kPanelBlue, 1);
    const SurfaceId s = f.renderer.surface_create(480, 800);
    f.renderer.set_target(s);
    // An opaque black ground under the copy keeps the capture opaque whatever alpha the screen
    // holds.
    f.renderer.clear(kBlack, 1);
    f.renderer.set_blend(Blend::PremultipliedOver);
    f.renderer.draw_surface(kScreen, 0, 0);
    f.renderer.set_blend(Blend::Normal);
    // Drawing goes back to the screen before the surface is freed, so the renderer is not left
    // with a target that is gone.
    f.renderer.set_target(kScreen);
    ASSERT_TRUE(f.renderer.surface_save_png(s, dir.file("cap.png")));
    f.renderer.surface_free(s);
    EXPECT_GT(std::filesystem::file_size(dir.file("cap.png")), 100u);
    // Columns end at 479, so 480 is the first one outside and gives an empty optional.
    EXPECT_FALSE(f.renderer.screen_pixel(480, 0).has_value());
}

TEST_F(DrawingTest, TextAlignsAndBreaksLinesAtHash) {
    // The text font's glyphs are baked into the art pack at the size the game uses.
    ASSERT_TRUE(f.renderer.load_pack(SILKWARD_TEST_PACK, f.assets));
    const FontId font = f.renderer.load_font("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 21);
    ASSERT_GE(font, 0);
    Font ttf{Font::Kind::TrueType, font, kNoSprite, ' ', 0};
    EXPECT_DOUBLE_EQ(d().text_height(ttf, "one#two"), 2.0 * f.renderer.line_height(font));
    blank();
    d().set_font(&ttf);
    d().set_colour(kWhite);
    d().set_halign(HAlign::Right);
    d().text(200, 100, "Best: 0");
    // Something is drawn just left of the right edge, nothing right of it.
    bool left = false, right = false;
    for (int y = 100; y < 130; ++y) {
        // The left side must hold a clearly bright pixel, while on the right the faintest trace
        // fails. Columns 200 and 201 are left out of both scans.
        for (int x = 180; x < 200; ++x) left |= colour_red(at(x, y)) > 128;
        for (int x = 202; x < 240; ++x) right |= colour_red(at(x, y)) > 0;
    }
    EXPECT_TRUE(left);
    EXPECT_FALSE(right);
}

TEST_F(DrawingTest, SpriteFontsSpaceGlyphsByTheirOwnWidth) {
    // Glyphs "/", "0", "1": 6, 8 and 4 pixels wide on a 10-pixel canvas.
    auto glyph = [](int w) {
        std::vector<std::uint32_t> px(100, 0);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < w; ++x) px[size_t(y * 10 + x)] = 0xFFFFFFFF;
        return px;
    };
    const SpriteId strip = f.renderer.add_sprite(f.assets, "font_test", 10, 10, {glyph(6), glyph(8), glyph(4)});
    // Frames follow the character codes from '/', so '/' is frame 0, '0' frame 1 and '1' frame 2.
    Font sf{Font::Kind::Sprite, -1, strip, '/', 10};
    // 6 + 8 + 4 = 18, where spacing by the canvas would give 30. Right-aligned at 100, the text
    // therefore fills columns 82 to 99.
    EXPECT_EQ(d().text_width(sf, "/01"), 18);
    blank();
    d().set_font(&sf);
    d().set_halign(HAlign::Right);
    d().text(100, 0, "/01");
    EXPECT_EQ(at(82, 5), kWhite);
    EXPECT_EQ(at(99, 5), kWhite);
    EXPECT_EQ(at(81, 5), kBlack);
    EXPECT_EQ(at(100, 5), kBlack);
}

}  // namespace
}  // namespace sw::test
