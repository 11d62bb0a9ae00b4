// Compares two folders of screenshots pixel for pixel: every PNG in the first must
// be in the second with the same size and the same pixels. Prints one line for each
// shot that differs (how many pixels, the largest difference in one channel and the
// box they lie in) or is missing on either side, and a summary. Exit status 0 when
// every shot matches, 1 when any differs, 2 when the folders cannot be read.
//
//   png_diff BASE_DIR CURRENT_DIR
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::set<std::string> pngs(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".png") names.insert(e.path().filename().string());
    return names;
}

bool same_bytes(const fs::path& a, const fs::path& b) {
    if (fs::file_size(a) != fs::file_size(b)) return false;
    std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
    return std::equal(std::istreambuf_iterator<char>(fa), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(fb), std::istreambuf_iterator<char>());
}

// The picture as straight RGBA bytes, whatever its PNG form.
SDL_Surface* load_rgba(const fs::path& p) {
    SDL_Surface* s = IMG_Load(p.c_str());
    if (!s) return nullptr;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return c;
}

struct Diff {
    long pixels = 0;
    int max_channel = 0;
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    std::string error;
};

Diff compare(const fs::path& a, const fs::path& b) {
    Diff d;
    SDL_Surface* sa = load_rgba(a);
    SDL_Surface* sb = load_rgba(b);
    if (!sa || !sb) {
        d.error = std::string("cannot decode: ") + IMG_GetError();
    } else if (sa->w != sb->w || sa->h != sb->h) {
        d.error = "size " + std::to_string(sa->w) + "x" + std::to_string(sa->h) + " vs " + std::to_string(sb->w) +
                  "x" + std::to_string(sb->h);
    } else {
        for (int y = 0; y < sa->h; ++y) {
            const auto* ra = static_cast<const unsigned char*>(sa->pixels) + y * sa->pitch;
            const auto* rb = static_cast<const unsigned char*>(sb->pixels) + y * sb->pitch;
            for (int x = 0; x < sa->w; ++x) {
                int worst = 0;
                for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(int(ra[4 * x + c]) - int(rb[4 * x + c])));
                if (!worst) continue;
                ++d.pixels;
                d.max_channel = std::max(d.max_channel, worst);
                d.left = std::min(d.left, x); d.right = std::max(d.right, x);
                d.top = std::min(d.top, y); d.bottom = std::max(d.bottom, y);
            }
        }
    }
    if (sa) SDL_FreeSurface(sa);
    if (sb) SDL_FreeSurface(sb);
    return d;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s BASE_DIR CURRENT_DIR\n", argv[0]);
        return 2;
    }
    const fs::path base = argv[1], current = argv[2];
    std::error_code ec;
    if (!fs::is_directory(base, ec) || !fs::is_directory(current, ec)) {
        std::fprintf(stderr, "png_diff: %s and %s must both be folders\n", argv[1], argv[2]);
        return 2;
    }
    const std::set<std::string> a = pngs(base), b = pngs(current);
    int differ = 0, same = 0;
    for (const std::string& name : a) {
        if (!b.count(name)) {
            std::printf("MISSING  %s (not in %s)\n", name.c_str(), argv[2]);
            ++differ;
            continue;
        }
        if (same_bytes(base / name, current / name)) {
            ++same;
            continue;
        }
        const Diff d = compare(base / name, current / name);
        if (!d.error.empty()) {
            std::printf("DIFFERS  %s: %s\n", name.c_str(), d.error.c_str());
            ++differ;
        } else if (d.pixels) {
            std::printf("DIFFERS  %s: %ld pixels, up to %d in a channel, in x %d-%d y %d-%d\n", name.c_str(), d.pixels,
                        d.max_channel, d.left, d.right, d.top, d.bottom);
            ++differ;
        } else {
            ++same;  // the same pixels, encoded differently
        }
    }
    for (const std::string& name : b)
        if (!a.count(name)) {
            std::printf("EXTRA    %s (not in %s)\n", name.c_str(), argv[1]);
            ++differ;
        }
    std::printf("%d shots identical, %d differ\n", same, differ);
    return differ ? 1 : 0;
}
