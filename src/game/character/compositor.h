// The character has no picture of her own: every screen that shows her draws her
// anew from the outfit as a stack of tinted layers, in one of three views.
#pragma once
#include <functional>

namespace sw {

class Game;
struct CategoryRow;
struct GarmentPick;
struct Outfit;

// The A and B layers of one garment as picked, bottom first: each(sprite, frame,
// whether it is the B layer) for every layer that names an image and a frame.
void garment_layers(const CategoryRow& row, const GarmentPick& pick,
                    const std::function<void(const char* sprite, int frame, bool b_layer)>& each);

// Full size, at (0, 0) and scale 1.
void main_draw(Game& game);
// Half size in the lower-right quarter, over the backdrop and under the preview frame.
void mini_draw(Game& game);
// Gets the half-size preview's art ready ahead of the screen that first shows it.
void mini_prefetch(Game& game);
// Gets the full-size figure's art in `outfit`, on its backdrop, ready ahead of the
// frame that first shows it.
void main_prefetch(Game& game, const Outfit& outfit);
// Head, abaya, hijab and glasses only, at (140, 540), for the mini-game rooms.
void portrait_draw(Game& game);
// The whole figure at any place and size (review sheets).
void figure_draw(Game& game, double x, double y, double scale);

}  // namespace sw
