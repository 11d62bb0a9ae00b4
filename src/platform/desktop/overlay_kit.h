// What the desktop overlays draw with, in window pixels over the game: text in the
// system's sans-serif font, rounded boxes and circles with soft edges.
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace sw::desktop {

inline constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Rgba {
    Uint8 r = 0, g = 0, b = 0, a = 255;
};

enum class Align { Left, Centre, Right };

class OverlayKit {
public:
    explicit OverlayKit(std::string font_path = kSystemFont);
    ~OverlayKit();
    OverlayKit(const OverlayKit&) = delete;
    OverlayKit& operator=(const OverlayKit&) = delete;

    // False if the font cannot be opened; text is then only measured, roughly.
    bool has_font();
    int text_width(const std::string& text, int px);
    int line_height(int px);
    // Splits text into lines no wider than `width` (a word longer than that stands alone).
    std::vector<std::string> wrap(const std::string& text, int width, int px);

    // Draws one line with its top at y; x is its left edge, centre or right edge.
    void text(SDL_Renderer* r, const std::string& text, int x, int y, int px, Rgba colour, Align align);
    void fill_rounded(SDL_Renderer* r, SDL_Rect box, int radius, Rgba colour);
    // A rounded box shading from one colour at the top to another at the bottom.
    void fill_gradient(SDL_Renderer* r, SDL_Rect box, int radius, Rgba top, Rgba bottom);
    void fill_circle(SDL_Renderer* r, int cx, int cy, int radius, Rgba colour);
    // A soft shadow under a rounded box.
    void shadow(SDL_Renderer* r, SDL_Rect box, int radius, int spread);

private:
    TTF_Font* font(int px);
    void forget_textures();

    std::string path_;
    bool font_failed_ = false;
    std::map<int, TTF_Font*> fonts_;
    struct Drawn {
        SDL_Texture* texture;
        int w, h;
    };
    SDL_Renderer* renderer_ = nullptr;  // the one the cached textures belong to
    std::map<std::tuple<std::string, int, Uint32>, Drawn> textures_;
};

inline bool inside(const SDL_Rect& r, int x, int y) { return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h; }

// How much larger than the game's 480 x 800 the window is; overlays grow with it.
inline double scale_of(int w, int h) { return std::max(0.5, std::min(w / 480.0, h / 800.0)); }
inline int px(double v) { return int(std::lround(v)); }

}  // namespace sw::desktop
