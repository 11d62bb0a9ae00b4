// The compositor's pixel work: frames blended onto a target unscaled, scaled or
// turned; rectangles filled; frames tinted, halved or cropped. Plain functions over
// pixmaps and frame views, so each can be tried on its own and every backend that
// needs the reference pixels draws them the same way.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "../../engine/types.h"
#include "pixmap.h"

namespace sw {

std::uint32_t premultiply(std::uint32_t straight_argb);
// A colour value and an opacity as one premultiplied pixel.
std::uint32_t colour_to_argb(Colour c, double alpha);

// Working rows a scaled draw keeps between draws, so that it makes no allocation.
struct ScaleScratch {
    struct Column {
        std::uint32_t a, b, w;
    };
    std::vector<Column> columns;
    std::vector<std::uint16_t> row_sums;
    std::vector<std::uint32_t> row_pixels;
};

// Unscaled and unrotated, the frame's top-left crop pixel at (dx, dy).
void blit(Pixmap& target, const FrameView& f, int dx, int dy, const Modulate& m, Blend blend);
// Drawn at (x, y) about the canvas point (ox, oy), scaled and turned counter-clockwise
// by `angle` degrees, with bilinear sampling.
void draw_transformed(Pixmap& target, const FrameView& f, double x, double y, double ox, double oy, double xs,
                      double ys, double angle, const Modulate& m, Blend blend, ScaleScratch& scratch);
// True when a frame drawn so cannot put a pixel on the target, judged from its crop
// alone (the pixels need not be decoded).
bool lands_off(const FrameView& crop, const Pixmap& target, double x, double y, double ox, double oy, double xs,
               double ys, double angle);
void fill_rect(Pixmap& target, double x1, double y1, double x2, double y2, Colour colour, double alpha,
               Blend blend);
void clear(Pixmap& target, Colour colour, double alpha);

// The frame with a tint multiplied in.
std::unique_ptr<OwnedFrame> tint_frame(const FrameView& f, Colour tint);
// The frame at half size: each pixel the rounded mean of a 2 x 2 block on the
// sprite canvas's even grid, so every layer of a figure halves alike.
std::unique_ptr<OwnedFrame> halve_frame(const FrameView& f);
// A frame of `w` x `h` straight-alpha pixels, premultiplied and cropped to its
// non-transparent box as the baking does.
std::unique_ptr<OwnedFrame> crop_frame(const std::vector<std::uint32_t>& straight, int w, int h);

}  // namespace sw
