// The compositor at 2x and 3x: the frame is the same picture with every logical
// pixel drawn as density x density device pixels of the denser art, what the game
// reads back is the 1x picture's, and what it saves or shoots is at the density.
// (The colour room's and the finish screen's own tests play them at every density.)
#include <png.h>

#include "runner/headless.h"
#include "support/harness.h"

namespace sw::test {
namespace {

// The size of a PNG file, as libpng reads it.
std::pair<int, int> png_size(const std::string& path) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return {0, 0};
    const std::pair<int, int> size{int(img.width), int(img.height)};
    png_image_free(&img);
    return size;
}

// Draws what needs no resampling (unscaled sprites on whole pixels, rectangles,
// veils, additive light) the same way into each fixture.
void draw_plain_frame(SoftRenderer& r, SpriteId square, SpriteId ring) {
    r.begin_frame();
    r.clear(make_colour(20, 40, 60), 1);
    r.fill_rect(10, 10, 200, 120, make_colour(200, 100, 50), 1);
    r.draw_sprite(SpriteDraw{square, 0, 100, 300});
    r.draw_sprite(SpriteDraw{ring, 0, 30, 500, 1, 1, 0, make_colour(255, 128, 0), 0.6});
    r.fill_rect(0, 400, 480, 800, kBlack, 0.4);  // a veil
    r.set_blend(Blend::Add);
    r.draw_sprite(SpriteDraw{square, 0, 300, 600, 1, 1, 0, kWhite, 0.5});
    r.set_blend(Blend::Normal);
    r.end_frame();
}

TEST(Density, APlainFrameIsThe1xFrameWithEveryPixelABlock) {
    std::vector<std::uint32_t> ring(40 * 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const int d2 = (x - 20) * (x - 20) + (y - 20) * (y - 20);
            ring[size_t(y * 40 + x)] = d2 < 400 && d2 > 150 ? 0xC0FFFFFFu : 0;
        }
    EngineFixture base;
    const SpriteId square = base.solid("spr_square", 30, 20, 0xFF3366CCu, 15, 10);
    const SpriteId round = base.renderer.add_sprite(base.assets, "spr_ring", 40, 40, {ring}, 20, 20);
    draw_plain_frame(base.renderer, square, round);
    for (int density : {2, 3}) {
        SCOPED_TRACE(density);
        Assets assets;
        SoftRenderer dense(density);
        const SpriteId s = dense.add_sprite(assets, "spr_square", 30, 20, {std::vector<std::uint32_t>(600, 0xFF3366CCu)}, 15, 10);
        const SpriteId r = dense.add_sprite(assets, "spr_ring", 40, 40, {ring}, 20, 20);
        EXPECT_EQ(dense.screen().w, 480 * density);
        EXPECT_EQ(dense.screen().h, 800 * density);
        draw_plain_frame(dense, s, r);
        int differ = 0;
        for (int y = 0; y < dense.screen().h; ++y)
            for (int x = 0; x < dense.screen().w; ++x)
                differ += dense.screen().row(y)[x] != base.renderer.screen().row(y / density)[x / density];
        EXPECT_EQ(differ, 0);
        // What the game reads back is the 1x picture's.
        for (auto [x, y] : {std::pair{50, 50}, {110, 305}, {30, 485}, {305, 605}, {479, 799}})
            EXPECT_EQ(dense.screen_pixel(x, y), base.renderer.screen_pixel(x, y)) << x << ", " << y;
    }
}

TEST(Density, ScreenshotsAndSavedPicturesAreAtTheDensity) {
    for (int density : {1, 2, 3}) {
        SCOPED_TRACE(density);
        TempDir dir;
        HeadlessOptions o;
        o.session.data_dir = dir.file("data");
        o.session.pictures_dir = dir.file("pictures");
        o.session.pack_path = SILKWARD_TEST_PACK;
        o.session.density = density;
        o.frames = 120;
        o.shot = dir.file("shot.png");
        ASSERT_EQ(run_headless(o), 0);
        EXPECT_EQ(png_size(o.shot), std::make_pair(480 * density, 800 * density));
        // A saved design is the screen drawn into a drawing image of the screen's size.
        Session s(o.session);
        s.start();
        s.step(60);
        RenderBackend& r = s.renderer();
        const SurfaceId image = r.surface_create(kRoomWidth, kRoomHeight);
        r.set_target(image);
        r.clear(kBlack, 1);
        r.draw_surface(kScreen, 0, 0);
        r.set_target(kScreen);
        ASSERT_TRUE(r.surface_save_png(image, dir.file("design.png")));
        r.surface_free(image);
        EXPECT_EQ(png_size(dir.file("design.png")), std::make_pair(480 * density, 800 * density));
    }
}

}  // namespace
}  // namespace sw::test
