// The PNG writer against two decoders that are not ours, libpng and SDL_image: every
// size and kind of picture the game writes (screenshots, saved designs at every
// density, translucent drawing images) reads back as exactly the pixels it was made
// of, in the colour type it should have.
#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <cstring>
#include <random>

#include "platform/render/png.h"
#include "support/harness.h"

namespace sw::test {
namespace {

enum class Kind { Opaque, Translucent, Clear };

// Noise (deflate's literals), flat runs (its matches) and gradients, premultiplied.
Pixmap picture(Kind kind, int w, int h) {
    std::mt19937 rng(std::uint32_t(w * 7919 + h));
    Pixmap pm(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t a = 255;
            if (kind == Kind::Clear) a = 0;
            if (kind == Kind::Translucent) a = x < w / 3 ? 255u : x < 2 * w / 3 ? std::uint32_t((x + y) & 255) : 0u;
            const std::uint32_t rgb = x % 5 == 0 ? std::uint32_t(rng()) & 0xFFFFFF
                                                 : (std::uint32_t((x * 7) & 255) << 16) | (std::uint32_t(y & 255) << 8) |
                                                       std::uint32_t(x / 50 * 40 & 255);
            const std::uint32_t r = (rgb >> 16) * a / 255, g = (rgb >> 8 & 255) * a / 255, b = (rgb & 255) * a / 255;
            pm.row(y)[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    return pm;
}

// How many pixels of `got` (straight ARGB) differ from the picture; a clear pixel's
// colour does not count.
int differences(const Pixmap& pm, const std::vector<std::uint32_t>& got) {
    int differ = 0;
    for (int y = 0; y < pm.h; ++y)
        for (int x = 0; x < pm.w; ++x) {
            const std::uint32_t want = unpremultiply(pm.row(y)[x]), have = got[size_t(y) * size_t(pm.w) + size_t(x)];
            differ += (want >> 24) == 0 ? (have >> 24) != 0 : have != want;
        }
    return differ;
}

std::vector<std::uint32_t> read_with_libpng(const std::vector<std::uint8_t>& file, int& w, int& h, bool& alpha) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, file.data(), file.size())) {
        ADD_FAILURE() << img.message;
        return {};
    }
    w = int(img.width);
    h = int(img.height);
    alpha = (img.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    img.format = PNG_FORMAT_BGRA;  // little-endian ARGB words
    std::vector<std::uint32_t> px(size_t(w) * size_t(h));
    if (!png_image_finish_read(&img, nullptr, px.data(), 0, nullptr)) ADD_FAILURE() << img.message;
    png_image_free(&img);
    return px;
}

std::vector<std::uint32_t> read_with_sdl_image(const std::vector<std::uint8_t>& file, int& w, int& h) {
    // The PNG reader leaves its stream open; ours to close.
    SDL_RWops* stream = SDL_RWFromConstMem(file.data(), int(file.size()));
    SDL_Surface* raw = IMG_LoadPNG_RW(stream);
    SDL_RWclose(stream);
    if (!raw) {
        ADD_FAILURE() << IMG_GetError();
        return {};
    }
    SDL_Surface* img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    w = img->w;
    h = img->h;
    std::vector<std::uint32_t> px(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        std::memcpy(&px[size_t(y) * size_t(w)], static_cast<const char*>(img->pixels) + y * img->pitch, size_t(w) * 4);
    SDL_FreeSurface(img);
    return px;
}

TEST(PngWriter, EverySizeAndKindReadsBackExactlyWithLibpngAndSdlImage) {
    struct Case {
        Kind kind;
        int w, h;
    };
    // One pixel, one row, one column, odd sizes, the screen at each density, and
    // translucent drawing images.
    const Case cases[] = {
        {Kind::Opaque, 1, 1},      {Kind::Clear, 1, 1},         {Kind::Translucent, 7, 1},
        {Kind::Opaque, 1, 301},    {Kind::Translucent, 3000, 2}, {Kind::Opaque, 301, 97},
        {Kind::Translucent, 301, 97}, {Kind::Clear, 64, 64},    {Kind::Opaque, 480, 800},
        {Kind::Translucent, 480, 800}, {Kind::Opaque, 960, 1600}, {Kind::Opaque, 1440, 2400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.kind == Kind::Opaque ? "opaque " : c.kind == Kind::Clear ? "clear " : "translucent ")
                                          << c.w << " x " << c.h);
        const Pixmap pm = picture(c.kind, c.w, c.h);
        const std::vector<std::uint8_t> file = encode_png(pm);
        int w = 0, h = 0;
        bool alpha = false;
        const std::vector<std::uint32_t> by_libpng = read_with_libpng(file, w, h, alpha);
        ASSERT_EQ(w, c.w);
        ASSERT_EQ(h, c.h);
        EXPECT_EQ(alpha, c.kind != Kind::Opaque) << "RGB when every pixel is opaque, else RGBA";
        EXPECT_EQ(differences(pm, by_libpng), 0);
        const std::vector<std::uint32_t> by_sdl = read_with_sdl_image(file, w, h);
        ASSERT_EQ(w, c.w);
        ASSERT_EQ(h, c.h);
        EXPECT_EQ(differences(pm, by_sdl), 0);
    }
}

TEST(PngWriter, WrittenImagesReadBackExactly) {
    TempDir dir;
    // Opaque gradients, flat runs (long matches) and, in the first image, translucent
    // pixels; the second is opaque throughout and goes out as RGB. A picture is
    // written in two halves: an odd height splits unevenly, one row leaves one empty.
    struct Case {
        bool translucent;
        int w, h;
    };
    for (const Case c : {Case{true, 301, 97}, Case{false, 301, 97}, Case{false, 480, 800}, Case{true, 7, 1}}) {
        const bool translucent = c.translucent;
        SCOPED_TRACE(::testing::Message() << (translucent ? "translucent " : "opaque ") << c.w << " x " << c.h);
        Pixmap pm(c.w, c.h);
        for (int y = 0; y < pm.h; ++y)
            for (int x = 0; x < pm.w; ++x) {
                const std::uint32_t a = !translucent || x < 100 ? 255u : x < 200 ? std::uint32_t(y * 2) : 0u;
                const std::uint32_t straight = (a << 24) | (std::uint32_t((x * 7) & 255) << 16) |
                                               (std::uint32_t(y & 255) << 8) | std::uint32_t(x / 50 * 40);
                pm.row(y)[x] = a == 255 ? straight
                                        : (a << 24) | (((straight >> 16 & 255) * a / 255) << 16) |
                                              (((straight >> 8 & 255) * a / 255) << 8) | ((straight & 255) * a / 255);
            }
        ASSERT_TRUE(write_png(pm, dir.file("t.png")));
        SDL_Surface* raw = IMG_Load(dir.file("t.png").c_str());
        ASSERT_NE(raw, nullptr) << IMG_GetError();
        SDL_Surface* img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
        ASSERT_EQ(img->w, pm.w);
        ASSERT_EQ(img->h, pm.h);
        int differ = 0;
        for (int y = 0; y < pm.h; ++y)
            for (int x = 0; x < pm.w; ++x) {
                const std::uint32_t got =
                    reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(img->pixels) + y * img->pitch)[x];
                const std::uint32_t want = unpremultiply(pm.row(y)[x]);
                differ += (got >> 24) == 0 ? (want >> 24) != 0 : got != want;
            }
        EXPECT_EQ(differ, 0);
        SDL_FreeSurface(img);
    }
    EXPECT_FALSE(write_png(Pixmap(4, 4), dir.file("no/such/folder/t.png")));
}

}  // namespace
}  // namespace sw::test
