// The GPU compositor against the software one, the reference: each kind of drawing
// as a small list of calls, then every screen of the game as the walks play it.
// On Mesa's software rasteriser here, and on a phone's GPU, blending rounds in its
// own way: the two may differ by a few levels of a channel, never more.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "gl_support.h"
#include "platform/gpu/dense_fonts.h"
#include "platform/gpu/frame_recorder.h"
#include "platform/clock.h"
#include "platform/gpu/gl_compositor.h"
#include "platform/sdl/scale.h"
#include "runner/headless.h"
#include "support/harness.h"

namespace sw::test {
namespace {

namespace fs = std::filesystem;

// Levels of a channel the GPU may be off by: tint, opacity and the blend are each
// rounded once on the GPU and one at a time in the software.
constexpr int kTolerance = 3;

#define NEED_GL(ctx)                                                          \
    std::string why_;                                                         \
    GlContext* ctx = GlContext::get(why_);                                    \
    if (!ctx) GTEST_SKIP() << "no GL to test the GPU compositor on: " << why_

// A soft round blob with a colour ramp, straight alpha: every edge pixel is
// partly transparent, so blending and sampling both show.
std::vector<std::uint32_t> blob(int w, int h) {
    std::vector<std::uint32_t> px(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - h / 2.0) / (h / 2.0);
            const double d = std::sqrt(dx * dx + dy * dy);
            const int a = d >= 1 ? 0 : d < 0.7 ? 255 : int(255 * (1 - d) / 0.3);
            const std::uint32_t r = std::uint32_t(40 + 200 * x / w), g = std::uint32_t(220 - 180 * y / h), b = 90;
            px[size_t(y * w + x)] = (std::uint32_t(a) << 24) | (r << 16) | (g << 8) | b;
        }
    return px;
}

struct Scene {
    Assets assets;
    SoftRenderer soft;
    FrameRecorder rec{soft};
    SpriteId blob_id = kNoSprite, backdrop = kNoSprite;
    FontId font = -1;
    explicit Scene(int density = 1) : soft(density) {
        // The game's own art, and a blob with an odd crop, its origin inside it.
        EXPECT_TRUE(soft.load_pack(SILKWARD_TEST_PACK, assets));
        auto px = blob(41, 31);
        std::vector<std::uint32_t> canvas(size_t(45) * 35, 0);
        for (int y = 0; y < 31; ++y)
            for (int x = 0; x < 41; ++x) canvas[size_t((y + 3) * 45 + x + 1)] = px[size_t(y * 41 + x)];
        blob_id = soft.add_sprite(assets, "blob", 45, 35, {canvas}, 22, 17);
        backdrop = assets.find("bg_backdrop_3");
        font = soft.load_font("/x/DejaVuSans-Bold.ttf", 21);
    }
};

struct DrawCase {
    const char* name;
    std::function<void(Scene&, RenderBackend&)> draw;
};

void sprite(RenderBackend& r, SpriteId s, double x, double y, double xs = 1, double ys = 1, double angle = 0,
            Colour tint = kWhite, double alpha = 1) {
    r.draw_sprite(SpriteDraw{s, 0, x, y, xs, ys, angle, tint, alpha});
}

const DrawCase kCases[] = {
    {"an unscaled sprite at a fractional place", [](Scene& s, RenderBackend& r) { sprite(r, s.blob_id, 100.4, 200.6); }},
    {"a sprite half off the screen's corner", [](Scene& s, RenderBackend& r) { sprite(r, s.blob_id, 470, -5); }},
    {"opacity", [](Scene& s, RenderBackend& r) { sprite(r, s.blob_id, 100, 100, 1, 1, 0, kWhite, 0.37); }},
    {"a tint", [](Scene& s, RenderBackend& r) { sprite(r, s.blob_id, 100, 100, 1, 1, 0, make_colour(250, 120, 30)); }},
    {"a tint and opacity together",
     [](Scene& s, RenderBackend& r) { sprite(r, s.blob_id, 100, 100, 1, 1, 0, make_colour(30, 200, 255), 0.6); }},
    {"additive blending over a colour",
     [](Scene& s, RenderBackend& r) {
         r.fill_rect(50, 50, 300, 300, make_colour(90, 40, 160), 1);
         r.set_blend(Blend::Add);
         sprite(r, s.blob_id, 120, 120, 1, 1, 0, kWhite, 0.8);
         sprite(r, s.blob_id, 130, 125);
         r.set_blend(Blend::Normal);
     }},
    {"a sprite scaled up, unevenly", [](Scene& s, RenderBackend& r) { sprite(r, s.blob_id, 240, 300, 2.7, 1.6); }},
    {"a sprite scaled down", [](Scene& s, RenderBackend& r) { sprite(r, s.blob_id, 240, 300, 0.73, 0.41); }},
    {"a sprite mirrored", [](Scene& s, RenderBackend& r) { sprite(r, s.blob_id, 240, 300, -1.5, 1.5); }},
    {"a sprite turned", [](Scene& s, RenderBackend& r) { sprite(r, s.blob_id, 240, 300, 1.8, 1.8, 33); }},
    {"a sprite turned a quarter, translucent",
     [](Scene& s, RenderBackend& r) { sprite(r, s.blob_id, 240, 300, 1, 1, 90, make_colour(255, 180, 180), 0.5); }},
    {"a sprite at half size, on odd and even places",
     [](Scene& s, RenderBackend& r) {
         sprite(r, s.blob_id, 100, 100, 0.5, 0.5);
         sprite(r, s.blob_id, 151, 103, 0.5, 0.5, 0, make_colour(200, 255, 100), 0.7);
     }},
    {"a chosen button grown half again as it fades",
     [](Scene& s, RenderBackend& r) {
         r.fill_rect(0, 60, 480, 760, kPanelBlue, 0.85);
         sprite(r, s.assets.find("spr_btn_hijabA2B2"), 90, 230, 1.5, 1.5, 0, kWhite, 0.5);
     }},
    {"a backdrop stretched over the screen",
     [](Scene& s, RenderBackend& r) { r.draw_stretched(s.backdrop, 0, 0, 0, kRoomWidth, kRoomHeight, kWhite, 1); }},
    {"a backdrop stretched into a box, tinted",
     [](Scene& s, RenderBackend& r) {
         r.draw_stretched(s.backdrop, 0, 33, 51, 300, 420, make_colour(255, 200, 160), 0.8);
     }},
    {"a backdrop at half size, as the menu's preview",
     [](Scene& s, RenderBackend& r) { r.draw_stretched(s.backdrop, 0, 240, 400, 240, 400, kWhite, 1); }},
    {"filled rectangles and veils",
     [](Scene&, RenderBackend& r) {
         r.fill_rect(10.4, 20.6, 200.5, 120, make_colour(220, 30, 60), 1);
         r.fill_rect(300, 500, 100, 400, make_colour(20, 200, 60), 1);
         r.fill_rect(0, 0, kRoomWidth, kRoomHeight, kBlack, 0.45);
         r.fill_rect(-20, 700, 600, 900, make_colour(255, 255, 255), 0.3);
     }},
    {"an additive rectangle",
     [](Scene&, RenderBackend& r) {
         r.fill_rect(0, 0, 300, 300, make_colour(120, 60, 30), 1);
         r.set_blend(Blend::Add);
         r.fill_rect(100, 100, 400, 400, make_colour(200, 100, 50), 0.7);
         r.set_blend(Blend::Normal);
     }},
    {"text over a backdrop",
     [](Scene& s, RenderBackend& r) {
         r.draw_stretched(s.backdrop, 0, 0, 0, kRoomWidth, kRoomHeight, kWhite, 1);
         r.draw_text_line(s.font, "Daily gift: 1234", 40.3, 100.7, kWhite, 1);
         r.draw_text_line(s.font, "Not enough diamonds", 60, 200, make_colour(255, 220, 0), 0.6);
     }},
    {"an off-screen image laid over with explicit premultiplied blending",
     [](Scene& s, RenderBackend& r) {
         const SurfaceId img = r.surface_create(120, 90);
         r.set_target(img);
         r.clear(kBlack, 0);
         sprite(r, s.blob_id, 30, 30, 1, 1, 0, kWhite, 0.8);
         r.fill_rect(60, 40, 110, 80, make_colour(40, 90, 250), 0.5);
         r.set_target(kScreen);
         r.fill_rect(0, 0, kRoomWidth, kRoomHeight, make_colour(250, 240, 200), 1);
         r.set_blend(Blend::PremultipliedOver);
         r.draw_surface(img, 200.4, 300);
         r.set_blend(Blend::Normal);
         r.surface_free(img);
     }},
};

// A compositor made in the test's context.
std::unique_ptr<GlCompositor> make_compositor(GlContext& ctx) {
    auto gpu = std::make_unique<GlCompositor>(ctx.gl());
    std::string error;
    EXPECT_TRUE(gpu->init(error)) << error;
    return gpu;
}

// One frame through the recorder, from a clear; the software screen then holds it.
void draw_frame(Scene& s, Colour clear, const std::function<void(RenderBackend&)>& draw) {
    s.rec.begin_frame();
    s.rec.clear(clear, 1);
    draw(s.rec);
    s.rec.end_frame();
    s.rec.sync();
}

class GpuDrawing : public ::testing::TestWithParam<std::tuple<DrawCase, int>> {};

// At each density the GPU draws from the art of that density, on a framebuffer of
// the game's size times the density, as the software does.
TEST_P(GpuDrawing, MatchesTheSoftwareFrameAtItsDensity) {
    NEED_GL(ctx);
    const auto& [drawing, density] = GetParam();
    Scene s(density);
    ASSERT_NE(s.backdrop, kNoSprite);
    ASSERT_GE(s.font, 0);
    auto gpu = make_compositor(*ctx);
    draw_frame(s, make_colour(30, 60, 90), [&](RenderBackend& r) { drawing.draw(s, r); });
    const int w = kRoomWidth * density, h = kRoomHeight * density;
    gpu->draw(s.rec, s.assets, GameArea::fit(w, h), ctx->framebuffer(w, h));
    const Pixmap got = gpu->read(0, 0, w, h, h);
    const Pixmap& want = s.soft.screen();
    const ImageDiff d = compare(got, want, kTolerance);
    EXPECT_EQ(d.over, 0) << d.over << " pixels off by more than " << kTolerance << " (at most " << d.max
                         << "), the first at " << d.first_x << "," << d.first_y << " on " << ctx->renderer();
    // The frame drew something: a list the GPU ignored would compare equal to a clear.
    EXPECT_NE(want.px, Pixmap(w, h, want.px[0]).px);
}

INSTANTIATE_TEST_SUITE_P(EachKind, GpuDrawing, ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values(1, 2, 3)),
                         [](const auto& info) {
                             std::string n;
                             for (const char* c = std::get<0>(info.param).name; *c; ++c)
                                 n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return n + "_at_" + std::to_string(std::get<1>(info.param)) + "x";
                         });

// A window wider than the game: the game keeps its 480 x 800 pixels, centred, and
// the bars show the room's backdrop going on past its edges, mirrored and dimmed.
TEST(GpuWindow, TheBarsBesideTheGameShowItsBackdropDimmed) {
    NEED_GL(ctx);
    Scene s;
    auto gpu = make_compositor(*ctx);
    draw_frame(s, kBlack, [&](RenderBackend& r) {
        r.draw_stretched(s.backdrop, 0, 0, 0, kRoomWidth, kRoomHeight, kWhite, 1);
        sprite(r, s.blob_id, 20, 400);
        r.fill_rect(0, 0, kRoomWidth, kRoomHeight, kBlack, 0.3);
    });
    const Pixmap game = s.soft.screen();

    const int w = 1200, h = 800;
    const GameArea area = GameArea::fit(w, h);
    ASSERT_EQ(area.scale, 1);
    ASSERT_EQ(area.left(), 360);
    gpu->draw(s.rec, s.assets, area, ctx->framebuffer(w, h));
    const ImageDiff inside = compare(gpu->read(360, 0, kRoomWidth, kRoomHeight, h), game, kTolerance);
    EXPECT_EQ(inside.over, 0) << "the game's own pixels, at most " << inside.max << " off";

    // Beside the game is the backdrop alone (no sprite, no veil), mirrored about
    // the game's edge.
    const Pixmap left = gpu->read(0, 0, 360, h, h), right = gpu->read(840, 0, 360, h, h);
    draw_frame(s, kBlack,
               [&](RenderBackend& r) { r.draw_stretched(s.backdrop, 0, 0, 0, kRoomWidth, kRoomHeight, kWhite, 1); });
    const Pixmap backdrop = s.soft.screen();
    long checked = 0;
    for (int y = 0; y < h; y += 7)
        for (int x = 0; x < 360; x += 5) {
            for (auto [bar, mirrored] : {std::pair{left.row(y)[359 - x], backdrop.row(y)[x]},
                                         std::pair{right.row(y)[x], backdrop.row(y)[kRoomWidth - 1 - x]}}) {
                for (int sh = 0; sh < 24; sh += 8) {
                    const double want = ((mirrored >> sh) & 255) * 0.42;
                    ASSERT_NEAR(double((bar >> sh) & 255), want, 2.0) << "at " << x << "," << y;
                }
                ++checked;
            }
        }
    EXPECT_GT(checked, 0);
}

// Shown larger than its art (1x art on a screen twice the game's size), the game
// is the 1x frame scaled up smoothly, as the software path's window shows it.
TEST(GpuWindow, LargerThanItsArtTheGameIsTheFrameScaledUp) {
    NEED_GL(ctx);
    Scene s;
    auto gpu = make_compositor(*ctx);
    draw_frame(s, kBlack, [&](RenderBackend& r) {
        r.draw_stretched(s.backdrop, 0, 0, 0, kRoomWidth, kRoomHeight, kWhite, 1);
        sprite(r, s.blob_id, 200, 300, 1.3, 1.3, 20);
        r.draw_text_line(s.font, "Start", 180, 500, kWhite, 1);
    });
    const int w = 2 * kRoomWidth, h = 2 * kRoomHeight;
    gpu->draw(s.rec, s.assets, GameArea::fit(w, h), ctx->framebuffer(w, h));
    Pixmap want(w, h);
    Scaler scaler;
    int first = 0, last = 0;
    scaler.scale(s.soft.screen(), 0, kRoomHeight - 1, want.px.data(), w, w, h, first, last);
    const ImageDiff d = compare(gpu->read(0, 0, w, h, h), want, kTolerance);
    EXPECT_EQ(d.over, 0) << d.over << " pixels off by more than " << kTolerance << " (at most " << d.max
                         << "), the first at " << d.first_x << "," << d.first_y;
}

// Catmull-Rom's weight of a texel `d` texels from where a sample falls.
double catmull_rom(double d) {
    d = std::abs(d);
    return d < 1 ? 1 - 2.5 * d * d + 1.5 * d * d * d : d < 2 ? 2 - 4 * d + 2.5 * d * d - 0.5 * d * d * d : 0;
}

// The picture scaled to w x h with Catmull-Rom's filter, its edge texels repeated
// beyond it, each channel on its own, premultiplied colour kept under its alpha.
Pixmap scaled_bicubic(const Pixmap& from, int w, int h) {
    Pixmap out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double u = (x + 0.5) * from.w / w - 0.5, v = (y + 0.5) * from.h / h - 0.5;
            const int u0 = int(std::floor(u)), v0 = int(std::floor(v));
            double sum[4] = {};
            for (int j = -1; j <= 2; ++j)
                for (int i = -1; i <= 2; ++i) {
                    const double wgt = catmull_rom(u - (u0 + i)) * catmull_rom(v - (v0 + j));
                    const std::uint32_t p = from.row(std::clamp(v0 + j, 0, from.h - 1))[std::clamp(u0 + i, 0, from.w - 1)];
                    for (int c = 0; c < 4; ++c) sum[c] += wgt * double((p >> (8 * c)) & 255);
                }
            std::uint32_t q = 0;
            const double a = std::clamp(sum[3], 0.0, 255.0);
            for (int c = 0; c < 4; ++c)
                q |= std::uint32_t(std::lround(std::min(std::clamp(sum[c], 0.0, 255.0), a))) << (8 * c);
            out.row(y)[x] = q;
        }
    return out;
}

// Shown somewhat smaller than its art (a phone of 2.44 device pixels a CSS pixel and
// the 3x art), the game is its frame at the art's density scaled down bicubic: the
// edges stay as crisp as the art's, where the linear filter would blur them.
TEST(GpuWindow, SmallerThanItsArtTheGameIsTheDenseFrameScaledDownBicubic) {
    NEED_GL(ctx);
    Scene s(3);
    auto gpu = make_compositor(*ctx);
    draw_frame(s, kBlack, [&](RenderBackend& r) {
        r.draw_stretched(s.backdrop, 0, 0, 0, kRoomWidth, kRoomHeight, kWhite, 1);
        sprite(r, s.assets.find("spr_btn_hijabA2B2"), 90, 230);
        r.draw_text_line(s.font, "Done", 180, 500, kWhite, 1);
    });
    const int w = 1170, h = 1950;  // 2.4375 device pixels a game pixel
    gpu->draw(s.rec, s.assets, GameArea::fit(w, h), ctx->framebuffer(w, h));
    const ImageDiff d = compare(gpu->read(0, 0, w, h, h), scaled_bicubic(s.soft.screen(), w, h), kTolerance);
    EXPECT_EQ(d.over, 0) << d.over << " pixels off by more than " << kTolerance << " (at most " << d.max
                         << "), the first at " << d.first_x << "," << d.first_y << " on " << ctx->renderer();
}

// Dense art from a source that makes each frame's texture in its own time, as the
// page's browser decodes it: a frame is ready `wait` frames after it was first asked
// for, its texels RGBA with a clear border, as the page uploads them.
class ScriptedArt final : public ArtSource {
public:
    ScriptedArt(const GlApi& gl, int density, int wait) : gl_(gl), dense_(density), wait_(wait) {
        EXPECT_TRUE(dense_.load_pack(SILKWARD_TEST_PACK, assets_));
    }
    ~ScriptedArt() override {
        for (auto& [key, t] : made_) gl_.DeleteTextures(1, &t.id);
    }
    int density() const override { return dense_.density(); }
    std::optional<SourceTexture> texture(SpriteId s, int frame) override {
        const std::pair key{s, frame};
        if (auto it = made_.find(key); it != made_.end()) return it->second;
        const FrameView* f = dense_.frame_pixels(s, frame);
        const int first = asked_.emplace(key, frame_).first->second;
        // A frame with no pixels is never given, as the page's art has none for it.
        if (frame_ - first < wait_ || !f || f->w == 0 || f->h == 0) return std::nullopt;
        const int tw = f->w + 2, th = f->h + 2;
        std::vector<std::uint8_t> rgba(size_t(tw) * size_t(th) * 4, 0);
        for (int y = 0; y < f->h; ++y)
            for (int x = 0; x < f->w; ++x) {
                const std::uint32_t p = f->px[size_t(y) * size_t(f->w) + size_t(x)];
                std::uint8_t* o = &rgba[(size_t(y + 1) * size_t(tw) + size_t(x + 1)) * 4];
                o[0] = std::uint8_t(p >> 16), o[1] = std::uint8_t(p >> 8), o[2] = std::uint8_t(p), o[3] = std::uint8_t(p >> 24);
            }
        GLuint id = 0;
        gl_.GenTextures(1, &id);
        gl_.BindTexture(GL_TEXTURE_2D, id);
        gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
        gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tw, th, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return made_[key] = SourceTexture{id, f->ox, f->oy, f->w, f->h, f->opaque};
    }
    size_t made() const { return made_.size(); }
    void next_frame() { ++frame_; }
    bool softer_allowed() const override { return softer_allowed_; }
    bool softer_allowed_ = true;
    // The text's fonts come when the test says, as the page's come in a file of their own.
    const Pixmap* text_line(const std::string& font, int pixel_size, const std::string& line, bool& coming) override {
        coming = !fonts_.loaded();
        return fonts_.line(font, pixel_size, line);
    }
    void fonts_in() { EXPECT_TRUE(fonts_.load(SoftRenderer::dense_pack_path(SILKWARD_TEST_PACK, dense_.density()))); }

private:
    const GlApi& gl_;
    Assets assets_;
    SoftRenderer dense_;
    DenseFonts fonts_{dense_.density()};
    int wait_, frame_ = 0;
    std::map<std::pair<SpriteId, int>, int> asked_;
    std::map<std::pair<SpriteId, int>, SourceTexture> made_;
};

// The mean difference of a channel between two images of the same size.
double mean_difference(const Pixmap& a, const Pixmap& b) {
    double sum = 0;
    for (size_t i = 0; i < a.px.size(); ++i)
        for (int sh = 0; sh < 32; sh += 8) sum += std::abs(int((a.px[i] >> sh) & 255) - int((b.px[i] >> sh) & 255));
    return sum / double(a.px.size() * 4);
}

class GpuArtSource : public ::testing::TestWithParam<int> {};

// The page's case: the game's software at 1x, and beside it the software at the
// dense art's density, drawing the frame the GPU's is to match.
struct DenseScene {
    Scene s;
    Assets dense_assets;
    SoftRenderer want;
    explicit DenseScene(int density) : want(density) {
        EXPECT_TRUE(want.load_pack(SILKWARD_TEST_PACK, dense_assets));
        EXPECT_EQ(want.load_font("/x/DejaVuSans-Bold.ttf", 21), s.font);
    }
    void reference(const std::function<void(RenderBackend&)>& draw) {
        want.begin_frame();
        want.clear(kBlack, 1);
        draw(want);
        want.end_frame();
    }
};

// With the game's software at 1x (the page's), the dense frames come from the
// source: until one is ready it is drawn in its place from the 1x art, softer but
// never missing, and once ready the frame is the software's at that density. The
// frames repeat, so the compositor's still image of them must not keep the softer art.
TEST_P(GpuArtSource, AFrameNotReadyIsDrawnSofterInPlaceUntilTheDenseOneIs) {
    NEED_GL(ctx);
    const int density = GetParam();
    DenseScene dense(density);
    Scene& s = dense.s;
    const SoftRenderer& want = dense.want;
    const SpriteId button = s.assets.find("spr_btn_hijabA2B2"), figure = s.assets.find("spr_big_button_play");
    ASSERT_NE(button, kNoSprite);
    ASSERT_NE(figure, kNoSprite);
    auto draw = [&](RenderBackend& r) {
        r.draw_stretched(s.backdrop, 0, 0, 0, kRoomWidth, kRoomHeight, kWhite, 1);
        sprite(r, figure, 120, 200);
        sprite(r, figure, 300, 500, 1, 1, 27, make_colour(255, 200, 150), 0.8);
        r.fill_rect(0, 600, kRoomWidth, kRoomHeight, kBlack, 0.4);
        sprite(r, button, 90, 630, 1.5, 1.5, 0, kWhite, 0.5);
        sprite(r, button, 301, 655, 0.5, 0.5);
    };
    dense.reference(draw);

    constexpr int kWait = 2;
    ScriptedArt art(ctx->gl(), density, kWait);
    auto gpu = make_compositor(*ctx);
    gpu->set_art_source(&art);
    const int w = kRoomWidth * density, h = kRoomHeight * density;
    for (int frame = 0; frame <= kWait + 2; ++frame) {
        SCOPED_TRACE(frame);
        draw_frame(s, kBlack, draw);
        gpu->draw(s.rec, s.assets, GameArea::fit(w, h), ctx->framebuffer(w, h));
        art.next_frame();
        const Pixmap got = gpu->read(0, 0, w, h, h);
        const ImageDiff d = compare(got, want.screen(), kTolerance);
        if (frame < kWait) {
            EXPECT_EQ(art.made(), 0u);
            EXPECT_GT(d.over, 0) << "the 1x art scaled up is softer than the dense art";
            EXPECT_LT(mean_difference(got, want.screen()), 2.0) << "but it is the same picture";
        } else {
            EXPECT_GE(art.made(), 3u);
            EXPECT_EQ(d.over, 0) << d.over << " pixels off by more than " << kTolerance << " (at most " << d.max
                                 << "), the first at " << d.first_x << "," << d.first_y << " on " << ctx->renderer();
        }
    }
}

// Before the 1x art's frames have come (a phone fetches them later), a frame whose
// dense art is not all there is not drawn at all: what the screen showed stays.
TEST_P(GpuArtSource, WithoutSofterArtAFrameWaitsForAllOfItsDenseArt) {
    NEED_GL(ctx);
    const int density = GetParam();
    DenseScene dense(density);
    Scene& s = dense.s;
    const SoftRenderer& want = dense.want;
    const SpriteId logo = s.assets.find("spr_big_button_dressup");
    // The figure's "no bag" frame: nothing to wait for.
    const SpriteId no_bag = s.assets.find("spr_chr_bagA");
    ASSERT_NE(logo, kNoSprite);
    ASSERT_NE(no_bag, kNoSprite);
    ASSERT_TRUE(s.soft.frame_empty(no_bag, 0));
    auto draw = [&](RenderBackend& r) {
        r.draw_stretched(s.backdrop, 0, 0, 0, kRoomWidth, kRoomHeight, kWhite, 1);
        sprite(r, logo, 240, 400);
        sprite(r, no_bag, 240, 400);
    };
    dense.reference(draw);

    ScriptedArt art(ctx->gl(), density, 2);
    art.softer_allowed_ = false;
    auto gpu = make_compositor(*ctx);
    gpu->set_art_source(&art);
    const int w = kRoomWidth * density, h = kRoomHeight * density;
    const unsigned fbo = ctx->framebuffer(w, h);
    ctx->gl().ClearColor(10 / 255.f, 200 / 255.f, 30 / 255.f, 1);
    ctx->gl().Clear(GL_COLOR_BUFFER_BIT);
    for (int frame = 0; frame < 2; ++frame) {
        draw_frame(s, kBlack, draw);
        EXPECT_FALSE(gpu->draw(s.rec, s.assets, GameArea::fit(w, h), fbo)) << frame;
        art.next_frame();
    }
    const Pixmap untouched = gpu->read(0, 0, w, h, h);
    EXPECT_EQ(untouched.px, Pixmap(w, h, 0xFF0AC81Eu).px);
    draw_frame(s, kBlack, draw);
    EXPECT_TRUE(gpu->draw(s.rec, s.assets, GameArea::fit(w, h), fbo));
    const ImageDiff d = compare(gpu->read(0, 0, w, h, h), want.screen(), kTolerance);
    EXPECT_EQ(d.over, 0) << d.over << " pixels off by more than " << kTolerance << " (at most " << d.max << ")";
}

// The page's text: until the dense fonts are in, a line is the 1x one scaled up (and
// no still keeps it); then it is drawn from the fonts of the art's density, placed
// by the 1x layout, as the software draws it at that density.
TEST_P(GpuArtSource, TextIsDrawnFromTheDenseFontsOnceTheyAreIn) {
    NEED_GL(ctx);
    const int density = GetParam();
    DenseScene dense(density);
    Scene& s = dense.s;
    auto draw = [&](RenderBackend& r) {
        r.draw_stretched(s.backdrop, 0, 0, 0, kRoomWidth, kRoomHeight, kWhite, 1);
        r.draw_text_line(s.font, "Daily gift: 1234", 40.3, 100.7, kWhite, 1);
        r.fill_rect(0, 300, kRoomWidth, 400, kBlack, 0.5);
        r.draw_text_line(s.font, "Not enough diamonds", 60, 333, make_colour(255, 220, 0), 0.6);
    };
    dense.reference(draw);
    ScriptedArt art(ctx->gl(), density, 0);
    auto gpu = make_compositor(*ctx);
    gpu->set_art_source(&art);
    const int w = kRoomWidth * density, h = kRoomHeight * density;
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        if (frame == 2) art.fonts_in();
        draw_frame(s, kBlack, draw);
        gpu->draw(s.rec, s.assets, GameArea::fit(w, h), ctx->framebuffer(w, h));
        art.next_frame();
        const ImageDiff d = compare(gpu->read(0, 0, w, h, h), dense.want.screen(), kTolerance);
        if (frame < 2) {
            EXPECT_GT(d.over, 0) << "the 1x text scaled up is softer than the dense text";
        } else {
            EXPECT_EQ(d.over, 0) << d.over << " pixels off by more than " << kTolerance << " (at most " << d.max
                                 << "), the first at " << d.first_x << "," << d.first_y << " on " << ctx->renderer();
        }
    }
}

// The width and height a PNG file's header gives.
std::pair<int, int> png_size(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    auto be = [&](int at) { return int(head[at]) << 24 | int(head[at + 1]) << 16 | int(head[at + 2]) << 8 | head[at + 3]; };
    return {be(16), be(20)};
}

// A design is saved as the game takes it (an off-screen image, cleared black, the
// screen laid in it): on the page the GPU draws that image again from the dense art
// and fonts, so the file is the software's picture at the art's density. An image the
// calls cannot give again (the screen taken in the middle of a frame) is the
// software's own, at its size.
TEST_P(GpuArtSource, ASavedImageOfTheScreenIsDrawnFromTheDenseArt) {
    NEED_GL(ctx);
    const int density = GetParam();
    DenseScene dense(density);
    Scene& s = dense.s;
    const SpriteId figure = s.assets.find("spr_big_button_play");
    ASSERT_NE(figure, kNoSprite);
    auto draw = [&](RenderBackend& r) {
        r.draw_stretched(s.backdrop, 0, 0, 0, kRoomWidth, kRoomHeight, kWhite, 1);
        sprite(r, figure, 300, 500, 1, 1, 27, make_colour(255, 200, 150), 0.8);
        r.draw_text_line(s.font, "Daily gift: 1234", 40.3, 100.7, kWhite, 1);
    };
    dense.reference(draw);
    ScriptedArt art(ctx->gl(), density, 0);
    art.fonts_in();
    auto gpu = make_compositor(*ctx);
    gpu->set_art_source(&art);
    std::optional<Pixmap> drawn;
    s.rec.set_dense_images([&](const ImageCalls& image) {
        drawn = gpu->draw_image(image, s.rec, s.assets);
        return drawn;
    });
    const int w = kRoomWidth * density, h = kRoomHeight * density;
    draw_frame(s, kBlack, draw);
    gpu->draw(s.rec, s.assets, GameArea::fit(w, h), ctx->framebuffer(w, h));
    auto take = [&](RenderBackend& r, const std::string& path) {
        const SurfaceId img = r.surface_create(kRoomWidth, kRoomHeight);
        r.set_target(img);
        r.clear(kBlack, 1);
        r.set_blend(Blend::PremultipliedOver);
        r.draw_surface(kScreen, 0, 0);
        r.set_blend(Blend::Normal);
        r.set_target(kScreen);
        const bool saved = r.surface_save_png(img, path);
        r.surface_free(img);
        return saved;
    };
    TempDir dir;
    ASSERT_TRUE(take(s.rec, dir.file("design.png")));
    ASSERT_TRUE(drawn.has_value());
    EXPECT_EQ(png_size(dir.file("design.png")), std::pair(w, h));
    const ImageDiff d = compare(*drawn, dense.want.screen(), kTolerance);
    EXPECT_EQ(d.over, 0) << d.over << " pixels off by more than " << kTolerance << " (at most " << d.max
                         << "), the first at " << d.first_x << "," << d.first_y << " on " << ctx->renderer();

    drawn.reset();
    s.rec.begin_frame();
    draw(s.rec);
    ASSERT_TRUE(take(s.rec, dir.file("inside.png")));
    s.rec.end_frame();
    EXPECT_FALSE(drawn.has_value()) << "the screen in the middle of a frame is not given again";
    EXPECT_EQ(png_size(dir.file("inside.png")), std::pair(kRoomWidth, kRoomHeight));

    // While the software's frames are still on their way its picture would lack
    // them: such a save fails rather than keep a picture with holes.
    s.soft.hold_frames(true);
    s.rec.begin_frame();
    draw(s.rec);
    EXPECT_FALSE(take(s.rec, dir.file("held.png")));
    s.rec.end_frame();
    s.soft.hold_frames(false);
}

INSTANTIATE_TEST_SUITE_P(Dense, GpuArtSource, ::testing::Values(2, 3),
                         [](const auto& info) { return "at_" + std::to_string(info.param) + "x"; });

// A walk of bench/walks played twice side by side: by the software alone, as the
// headless runner plays, and with the GPU showing the screen. At every screenshot
// the GPU's frame matches the software one, the software screen kept behind the
// GPU is the very same image, and at the end the game stands exactly alike (the
// colours picked from the screen included).
struct Walk {
    std::string name;
    std::vector<std::string> lines;
    std::string save;
    bool pictures = true;
};

Walk read_walk(const fs::path& p) {
    Walk w;
    w.name = p.stem().string();
    std::ifstream in(p);
    for (std::string line; std::getline(in, line);) {
        w.lines.push_back(line);
        std::istringstream d(line.rfind("#@", 0) == 0 ? line.substr(2) : "");
        std::string what, arg;
        d >> what >> arg;
        if (what == "save") w.save = (p.parent_path() / arg).string();
        if (what == "pictures" && arg == "missing") w.pictures = false;
    }
    return w;
}

const fs::path kWalks = SILKWARD_WALKS;

std::vector<std::string> walk_names() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(kWalks))
        if (e.path().extension() == ".txt") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct Player {
    TempDir dir;
    std::unique_ptr<Session> session;
    Player(const Walk& w, bool gpu) {
        fs::create_directories(dir.file("data"));
        if (w.pictures) fs::create_directories(dir.file("pictures"));
        if (!w.save.empty()) fs::copy_file(w.save, dir.file("data/gamedata.ini"));
        SessionOptions o;
        o.data_dir = dir.file("data");
        o.pictures_dir = dir.file("pictures");
        o.pack_path = SILKWARD_TEST_PACK;
        o.clock = make_local(2026, 6, 1, 10, 0, 0);
        o.record_frames = gpu;
        session = std::make_unique<Session>(o);
        session->start();
    }
    std::string dump() {
        std::string d = session->dump_json();
        for (size_t at; (at = d.find(dir.path())) != std::string::npos;) d.replace(at, dir.path().size(), "DIR");
        return d;
    }
};

class GpuWalk : public ::testing::TestWithParam<std::string> {};

TEST_P(GpuWalk, EveryScreenshotMatchesTheSoftwareFrame) {
    NEED_GL(ctx);
    const Walk walk = read_walk(kWalks / (GetParam() + ".txt"));
    Player soft(walk, false), gpu(walk, true);
    GlCompositor compositor(ctx->gl());
    std::string error;
    ASSERT_TRUE(compositor.init(error)) << error;
    const unsigned fbo = ctx->framebuffer(kRoomWidth, kRoomHeight);
    int shots = 0;
    for (const std::string& line : walk.lines) {
        std::istringstream in(line);
        std::string cmd, file;
        in >> cmd >> file;
        if (cmd == "shot") {
            ++shots;
            compositor.draw(*gpu.session->frames(), gpu.session->assets(), GameArea::fit(kRoomWidth, kRoomHeight), fbo);
            const Pixmap got = compositor.read(0, 0, kRoomWidth, kRoomHeight, kRoomHeight);
            const Pixmap& want = soft.session->renderer().screen();
            const ImageDiff d = compare(got, want, kTolerance);
            EXPECT_EQ(d.over, 0) << file << ": " << d.over << " pixels off by more than " << kTolerance
                                 << " (at most " << d.max << "), the first at " << d.first_x << "," << d.first_y;
            gpu.session->frames()->sync();
            EXPECT_TRUE(gpu.session->renderer().screen().px == want.px) << file << ": the software screens differ";
            continue;
        }
        if (cmd == "dump") continue;
        if (cmd == "wait") {
            // Frame by frame, drawn as the window draws them, so the compositor's
            // still image of the frames before is what the screenshots come from.
            for (long n = std::stol(file); n > 0; --n) {
                soft.session->step();
                gpu.session->step();
                compositor.draw(*gpu.session->frames(), gpu.session->assets(), GameArea::fit(kRoomWidth, kRoomHeight),
                                fbo);
            }
            continue;
        }
        ASSERT_TRUE(run_script_line(*soft.session, line, error)) << error;
        ASSERT_TRUE(run_script_line(*gpu.session, line, error)) << error;
    }
    EXPECT_GT(shots, 0);
    EXPECT_EQ(gpu.dump(), soft.dump());
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, GpuWalk, ::testing::ValuesIn(walk_names()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace sw::test
