// The character's three views drawn by the game, pixel for pixel, against the same
// figure composed here from the baked layer images: each layer decoded from its
// PNG, tinted by a plain channel multiply, and laid over the picture with a
// straight-alpha "over" of our own, so nothing here shares the renderer's blending,
// cropping, caching or halving. One step of rounding either way is allowed.
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/character/compositor.h"
#include "game/game.h"
#include "support/harness.h"

namespace sw::test {
namespace {

namespace fs = std::filesystem;

constexpr int kW = 480, kH = 800;
constexpr int kTolerance = 1;
const Colour kClearColour = make_colour(40, 40, 48);

// A picture in straight-alpha channels 0..255, as doubles so that the reference
// rounds only where it means to.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;
};
using Image = std::vector<Rgba>;  // kW x kH unless said otherwise

// The baked layer images, from the PNGs the art pack is made of.
class LayerImages {
public:
    LayerImages() : folder_(fs::path(SILKWARD_TEST_PACK).parent_path() / "art" / "png") {}

    const Image& get(const std::string& sprite, int frame) {
        const std::string key = sprite + "/" + std::to_string(frame);
        auto it = cache_.find(key);
        if (it != cache_.end()) return it->second;
        Image img(size_t(kW) * kH);
        const fs::path file = folder_ / sprite / (std::to_string(frame) + ".png");
        SDL_Surface* loaded = IMG_Load(file.c_str());
        EXPECT_NE(loaded, nullptr) << "cannot read the baked layer " << file;
        if (loaded) {
            SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
            EXPECT_TRUE(s && s->w == kW && s->h == kH) << file << " is not a " << kW << " x " << kH << " canvas";
            if (s && s->w == kW && s->h == kH) {
                for (int y = 0; y < kH; ++y) {
                    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(s->pixels) + y * s->pitch);
                    for (int x = 0; x < kW; ++x) {
                        const std::uint32_t p = row[x];
                        img[size_t(y) * kW + x] = Rgba{double((p >> 16) & 255), double((p >> 8) & 255), double(p & 255),
                                                       double(p >> 24)};
                    }
                }
            }
            if (s) SDL_FreeSurface(s);
        }
        return cache_.emplace(key, std::move(img)).first->second;
    }

private:
    fs::path folder_;
    std::map<std::string, Image> cache_;
};

// One row of the figure: which image, which frame, which tint, how opaque.
struct Layer {
    std::string sprite;
    int frame;
    Colour tint;
    double opacity;
};

Colour tint_of(double number) { return Colour(std::uint32_t(number) & 0xFFFFFF); }

// The figure, bottom to top. The portrait leaves out the hands, the shoes and the bag.
std::vector<Layer> layers_of(const Outfit& o, bool portrait) {
    const double skin = o.chr_skin / 100;
    std::vector<Layer> v;
    v.push_back({"spr_chr_head", 0, kWhite, 1});
    v.push_back({"spr_chr_head", 1, kWhite, skin});
    if (!portrait) {
        v.push_back({"spr_chr_hand", 0, kWhite, 1});
        v.push_back({"spr_chr_hand", 1, kWhite, skin});
        v.push_back({"spr_chr_shoesA", int(o[Category::Shoes].a), tint_of(o[Category::Shoes].c1), 1});
        v.push_back({"spr_chr_shoesB", int(o[Category::Shoes].b), tint_of(o[Category::Shoes].c2), 1});
    }
    v.push_back({"spr_chr_abayaA", int(o[Category::Abaya].a), tint_of(o[Category::Abaya].c1), 1});
    v.push_back({"spr_chr_abayaB_" + std::to_string(int(o[Category::Abaya].b)), int(o[Category::Abaya].c), tint_of(o[Category::Abaya].c2), 1});
    v.push_back({"spr_chr_hijabA", int(o[Category::Hijab].a), tint_of(o[Category::Hijab].c1), 1});
    v.push_back({"spr_chr_hijabB_" + std::to_string(int(o[Category::Hijab].b)), int(o[Category::Hijab].c), tint_of(o[Category::Hijab].c2), 1});
    if (!portrait) {
        v.push_back({"spr_chr_bagA", int(o[Category::Bag].a), tint_of(o[Category::Bag].c1), 1});
        v.push_back({"spr_chr_bagB", int(o[Category::Bag].b), tint_of(o[Category::Bag].c2), 1});
    }
    v.push_back({"spr_chr_glassA", int(o[Category::Glass].a), tint_of(o[Category::Glass].c1), 1});
    v.push_back({"spr_chr_glassB", int(o[Category::Glass].b), tint_of(o[Category::Glass].c2), 1});
    return v;
}

// The first layer whose image name starts with `prefix`.
std::vector<Layer>::iterator layer(std::vector<Layer>& v, const std::string& prefix) {
    return std::find_if(v.begin(), v.end(), [&](const Layer& l) { return l.sprite.rfind(prefix, 0) == 0; });
}

// A picture being composed: opaque, straight colour.
struct Canvas {
    int w, h;
    std::vector<Rgba> px;
    Canvas(int w_, int h_, Colour c)
        : w(w_), h(h_), px(size_t(w_) * h_, Rgba{double(colour_red(c)), double(colour_green(c)), double(colour_blue(c)), 255}) {}

    // Straight-alpha "over": the layer's colour weighted by its coverage.
    void over(int x, int y, Rgba s, double opacity) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        const double a = s.a / 255 * opacity;
        if (a <= 0) return;
        Rgba& d = px[size_t(y) * w + x];
        d.r = s.r * a + d.r * (1 - a);
        d.g = s.g * a + d.g * (1 - a);
        d.b = s.b * a + d.b * (1 - a);
    }
    // The screen holds whole numbers: each layer lands on it rounded.
    void settle() {
        for (Rgba& p : px) {
            p.r = std::round(p.r);
            p.g = std::round(p.g);
            p.b = std::round(p.b);
        }
    }
};

// The art holds each colour weighted by its coverage in whole numbers, and so does
// a tinted copy of it; where the coverage is faint those whole numbers are all the
// colour there is, so the reference keeps them too.
double stored(double c, double a) { return std::round(c * a / 255); }

// A pixel of a layer tinted by a channel multiply; white leaves it as it is.
Rgba tinted(Rgba p, Colour t) {
    if (p.a <= 0) return Rgba{};
    auto channel = [&](double c, int tc) { return std::round(stored(c, p.a) * tc / 255) * 255 / p.a; };
    return Rgba{channel(p.r, colour_red(t)), channel(p.g, colour_green(t)), channel(p.b, colour_blue(t)), p.a};
}

// A layer at full size with its top-left corner at (x, y).
void lay(Canvas& c, const Image& img, int x, int y, Colour tint, double opacity) {
    for (int j = 0; j < kH; ++j)
        for (int i = 0; i < kW; ++i)
            if (const Rgba& p = img[size_t(j) * kW + i]; p.a > 0) c.over(x + i, y + j, tinted(p, tint), opacity);
    c.settle();
}

// A layer at half size from (x, y): each target pixel covers a 2 x 2 block of the
// canvas, averaged with each pixel weighted by its coverage.
void lay_half(Canvas& c, const Image& img, int x, int y, Colour tint, double opacity) {
    for (int j = 0; j < kH / 2; ++j)
        for (int i = 0; i < kW / 2; ++i) {
            Rgba sum;
            for (int k = 0; k < 4; ++k) {
                const Rgba p = tinted(img[size_t(2 * j + k / 2) * kW + size_t(2 * i + k % 2)], tint);
                sum.r += std::round(p.r * p.a / 255);
                sum.g += std::round(p.g * p.a / 255);
                sum.b += std::round(p.b * p.a / 255);
                sum.a += p.a;
            }
            // The half-size picture is whole numbers as well.
            const double a = std::round(sum.a / 4);
            if (a <= 0) continue;
            c.over(x + i, y + j, Rgba{std::round(sum.r / 4) * 255 / a, std::round(sum.g / 4) * 255 / a,
                                      std::round(sum.b / 4) * 255 / a, a}, opacity);
        }
    c.settle();
}

Canvas reference_main(LayerImages& art, const Outfit& o) {
    Canvas c(kW, kH, kClearColour);
    for (const Layer& l : layers_of(o, false)) lay(c, art.get(l.sprite, l.frame), 0, 0, l.tint, l.opacity);
    return c;
}

Canvas reference_portrait(LayerImages& art, const Outfit& o) {
    Canvas c(kW, kH, kClearColour);
    for (const Layer& l : layers_of(o, true)) lay(c, art.get(l.sprite, l.frame), 140, 540, l.tint, l.opacity);
    return c;
}

Canvas reference_mini(LayerImages& art, const Outfit& o) {
    Canvas c(kW, kH, kClearColour);
    lay_half(c, art.get("bg_backdrop_" + std::to_string(int(o.backdrop)), 0), 240, 400, kWhite, 1);
    for (const Layer& l : layers_of(o, false)) lay_half(c, art.get(l.sprite, l.frame), 240, 400, l.tint, l.opacity);
    lay_half(c, art.get("bg_preview_frame_9", 0), 240, 400, kWhite, 1);
    return c;
}

// What the game drew, as straight colour over the same opaque ground.
Canvas drawn(Session& s, void (*view)(Game&)) {
    s.renderer().set_target(kScreen);
    s.engine().draw().reset_state();
    s.renderer().clear(kClearColour, 1);
    view(s.game());
    const Pixmap& screen = s.renderer().screen();
    Canvas c(kW, kH, kClearColour);
    for (size_t i = 0; i < c.px.size(); ++i) {
        const std::uint32_t p = screen.px[i];
        EXPECT_EQ(p >> 24, 255u) << "the screen stays opaque";
        c.px[i] = Rgba{double((p >> 16) & 255), double((p >> 8) & 255), double(p & 255), 255};
    }
    return c;
}

struct Mismatch {
    int pixels = 0;
    double worst = 0;
    int x = -1, y = -1;
};

Mismatch compare(const Canvas& a, const Canvas& b, int tolerance) {
    Mismatch m;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            const Rgba& p = a.px[size_t(y) * a.w + x];
            const Rgba& q = b.px[size_t(y) * a.w + x];
            const double d = std::max({std::fabs(p.r - q.r), std::fabs(p.g - q.g), std::fabs(p.b - q.b)});
            if (d <= tolerance) continue;
            if (d > m.worst) {
                m.worst = d;
                m.x = x;
                m.y = y;
            }
            ++m.pixels;
        }
    return m;
}

// Outfits worth pinning: the default look; a dressed one wearing every layer with
// two distinct tints each (one of them black); a skin tone half way through its
// cross-fade; and the darkest skin with the other hijab, abaya and bag styles.
Outfit dressed() {
    Outfit o;
    o.chr_skin = 0;
    o[Category::Hijab].a = 3; o[Category::Hijab].b = 18; o[Category::Hijab].c = 2;
    o[Category::Hijab].c1 = 14013951; o[Category::Hijab].c2 = 4227327;
    o[Category::Abaya].a = 1; o[Category::Abaya].b = 23; o[Category::Abaya].c = 6;
    o[Category::Abaya].c1 = 9109643; o[Category::Abaya].c2 = 0;
    o[Category::Glass].a = 2; o[Category::Glass].b = 2;
    o[Category::Glass].c1 = 3355443; o[Category::Glass].c2 = 16764108;
    o[Category::Bag].a = 2; o[Category::Bag].b = 4;
    o[Category::Bag].c1 = 2263842; o[Category::Bag].c2 = 14540253;
    o[Category::Shoes].a = 3; o[Category::Shoes].b = 3;
    o[Category::Shoes].c1 = 6710886; o[Category::Shoes].c2 = 3381759;
    o.backdrop = 6;
    return o;
}

Outfit half_skin() {
    Outfit o = dressed();
    o.chr_skin = 50;
    o.backdrop = 3;
    return o;
}

Outfit other_styles() {
    Outfit o;
    o.chr_skin = 100;
    o[Category::Hijab].a = 5; o[Category::Hijab].b = 20; o[Category::Hijab].c = 4;
    o[Category::Hijab].c1 = make_colour(200, 60, 90); o[Category::Hijab].c2 = make_colour(250, 220, 120);
    o[Category::Abaya].a = 2; o[Category::Abaya].b = 24; o[Category::Abaya].c = 8;
    o[Category::Abaya].c1 = make_colour(40, 70, 160); o[Category::Abaya].c2 = make_colour(255, 255, 255);
    o[Category::Glass].a = 5; o[Category::Glass].b = 5;
    o[Category::Glass].c1 = make_colour(180, 30, 30); o[Category::Glass].c2 = make_colour(30, 180, 220);
    o[Category::Bag].a = 1; o[Category::Bag].b = 2;
    o[Category::Bag].c1 = make_colour(120, 80, 40); o[Category::Bag].c2 = make_colour(250, 240, 230);
    o[Category::Shoes].a = 8; o[Category::Shoes].b = 8;
    o[Category::Shoes].c1 = make_colour(20, 20, 20); o[Category::Shoes].c2 = make_colour(200, 170, 90);
    o.backdrop = 8;
    return o;
}

struct ViewCase {
    const char* name;
    void (*view)(Game&);
    Canvas (*reference)(LayerImages&, const Outfit&);
};

const ViewCase kViews[] = {
    {"main_draw", main_draw, reference_main},
    {"mini_draw", mini_draw, reference_mini},
    {"portrait_draw", portrait_draw, reference_portrait},
};

struct OutfitCase {
    const char* name;
    Outfit (*make)();
};

const OutfitCase kOutfits[] = {
    {"default", [] { return Outfit{}; }},
    {"dressed", dressed},
    {"half_skin", half_skin},
    {"other_styles", other_styles},
};

class CompositorTest : public ::testing::Test {
protected:
    void SetUp() override { session_ = &game_.start(); }
    Session& session() { return *session_; }
    void wear(const Outfit& o) { session().state().outfit = o; }

    GameFixture game_;
    Session* session_ = nullptr;
    LayerImages art_;
};

TEST_F(CompositorTest, EveryViewOfEveryOutfitMatchesTheLayersComposedByHand) {
    for (const OutfitCase& oc : kOutfits) {
        const Outfit o = oc.make();
        wear(o);
        for (const ViewCase& vc : kViews) {
            SCOPED_TRACE(std::string(oc.name) + " in " + vc.name);
            const Mismatch m = compare(drawn(session(), vc.view), vc.reference(art_, o), kTolerance);
            EXPECT_EQ(m.pixels, 0) << "worst " << m.worst << " at (" << m.x << ", " << m.y << ")";
        }
    }
}

// The reference is only worth something if the faults it should catch show in these
// outfits: each fault below, made on purpose in the reference, must leave many
// pixels out of tolerance against what the game draws.
TEST_F(CompositorTest, LayerOrderTintsAndCrossFadeAllShowInThePinnedPictures) {
    const Outfit o = dressed();
    wear(o);
    const Canvas game_main = drawn(session(), main_draw);

    auto compose = [&](std::vector<Layer> layers) {
        Canvas c(kW, kH, kClearColour);
        for (const Layer& l : layers) lay(c, art_.get(l.sprite, l.frame), 0, 0, l.tint, l.opacity);
        return c;
    };
    struct Fault {
        const char* what;
        void (*make)(std::vector<Layer>&);
    };
    const Fault faults[] = {
        {"the hijab under the abaya", [](std::vector<Layer>& v) {
             std::iter_swap(layer(v, "spr_chr_hijabA"), layer(v, "spr_chr_abayaA"));
             std::iter_swap(layer(v, "spr_chr_hijabB_"), layer(v, "spr_chr_abayaB_"));
         }},
        {"the shoes over the abaya", [](std::vector<Layer>& v) {
             const auto shoes = layer(v, "spr_chr_shoesA");
             std::rotate(shoes, shoes + 2, layer(v, "spr_chr_hijabA"));
         }},
        {"the bag under the abaya", [](std::vector<Layer>& v) {
             const auto bag = layer(v, "spr_chr_bagA");
             std::rotate(layer(v, "spr_chr_abayaA"), bag, bag + 2);
         }},
        {"the hijab's two tints swapped",
         [](std::vector<Layer>& v) { std::swap(layer(v, "spr_chr_hijabA")->tint, layer(v, "spr_chr_hijabB_")->tint); }},
        {"the abaya's black tint taken as no tint", [](std::vector<Layer>& v) { layer(v, "spr_chr_abayaB_")->tint = kWhite; }},
        {"the glasses untinted", [](std::vector<Layer>& v) { layer(v, "spr_chr_glassA")->tint = kWhite; }},
    };
    for (const Fault& fault : faults) {
        std::vector<Layer> v = layers_of(o, false);
        fault.make(v);
        EXPECT_GT(compare(game_main, compose(v), kTolerance).pixels, 100) << fault.what << " would go unnoticed";
    }

    // Half way through the cross-fade the face is neither skin tone.
    Outfit light = half_skin(), dark = half_skin();
    light.chr_skin = 0;
    dark.chr_skin = 100;
    wear(half_skin());
    const Canvas game_half = drawn(session(), main_draw);
    EXPECT_GT(compare(game_half, reference_main(art_, light), kTolerance).pixels, 100);
    EXPECT_GT(compare(game_half, reference_main(art_, dark), kTolerance).pixels, 100);
}

// The views keep nothing between frames: dressing her anew shows at once, and
// dressing her back gives the very same pixels.
TEST_F(CompositorTest, ChangingTheOutfitShowsAtTheNextDrawAndChangingBackRestoresIt) {
    for (const ViewCase& vc : kViews) {
        SCOPED_TRACE(vc.name);
        wear(dressed());
        const Canvas first = drawn(session(), vc.view);
        wear(other_styles());
        const Canvas other = drawn(session(), vc.view);
        wear(dressed());
        const Canvas again = drawn(session(), vc.view);
        EXPECT_GT(compare(first, other, 0).pixels, 1000);
        EXPECT_EQ(compare(first, again, 0).pixels, 0);
    }
}

}  // namespace
}  // namespace sw::test
