// The backend the game draws through when the GPU shows the screen. It keeps the
// screen's drawing calls of each frame for the GPU to replay at the window's own
// size, and leaves the software compositor, the exact reference, to draw only what
// the game reads back: a pixel under the finger, or the screen image a saved design
// is made of, are the 1x software pixels of the last frame, redrawn from its calls
// when asked for. Off-screen images are drawn by the software compositor at once,
// text is measured by it, and the GPU shows an off-screen image from a copy of its
// pixels as they were when the frame drew it.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "../render/soft_renderer.h"
#include "../render/draw_command.h"

namespace sw {

// What an off-screen image holds, as calls another compositor can draw again: the
// calls made into it since it was made, in order. A call that lays the screen's
// image in it stands for the screen's calls as they were then, kept in `screens`
// (the call's `frame` is its place there).
struct ImageCalls {
    int w = 0, h = 0;  // in game pixels
    DrawList calls;
    std::vector<DrawList> screens;
    // False once it holds what is not kept so: another off-screen image, or the
    // screen in the middle of a frame or drawn over outside one.
    bool replayable = true;
};

class FrameRecorder final : public RenderBackend {
public:
    explicit FrameRecorder(SoftRenderer& soft) : soft_(soft) {}

    SoftRenderer& soft() { return soft_; }
    // The calls of the last frame drawn to its end, and how many frames have been.
    const DrawList& last_frame() const { return last_; }
    std::uint64_t frames() const { return frames_; }
    // How many times an off-screen image has been drawn into (or made anew).
    std::uint64_t surface_version(SurfaceId s) const;
    // The pixels of an off-screen image as the last frame drew it, by its version.
    const Pixmap* drawn_surface(std::uint64_t version) const;
    // Brings the software screen up to what has been drawn so far.
    void sync() const;

    void begin_frame() override;
    void end_frame() override;
    void prefetch(SpriteId sprite, int frame, double scale, Colour tint) override;
    void set_blend(Blend blend) override { blend_ = blend; }
    void draw_sprite(const SpriteDraw& d) override;
    void draw_stretched(SpriteId sprite, int frame, double x, double y, double w, double h, Colour tint,
                        double alpha) override;
    void fill_rect(double x1, double y1, double x2, double y2, Colour colour, double alpha) override;
    void clear(Colour colour, double alpha) override;

    FontId load_font(const std::string& path, int pixel_size) override { return soft_.load_font(path, pixel_size); }
    int text_width(FontId font, const std::string& line) override { return soft_.text_width(font, line); }
    int line_height(FontId font) override { return soft_.line_height(font); }
    void draw_text_line(FontId font, const std::string& line, double x, double y, Colour colour,
                        double alpha) override;

    SurfaceId surface_create(int w, int h) override;
    void surface_free(SurfaceId s) override;
    void set_target(SurfaceId s) override;
    void draw_surface(SurfaceId s, double x, double y) override;
    // An off-screen image is saved from `dense_images` when it gives its pixels
    // (premultiplied), else as the software draws it.
    bool surface_save_png(SurfaceId s, const std::string& path) override;
    using DenseImages = std::function<std::optional<Pixmap>(const ImageCalls&)>;
    void set_dense_images(DenseImages draw) { dense_images_ = std::move(draw); }

    std::optional<Colour> screen_pixel(int x, int y) const override;
    void will_read_screen() override {
        if (on_read_screen_) on_read_screen_();
    }
    // Told when the game says it will read the screen back.
    void set_on_read_screen(std::function<void()> told) { on_read_screen_ = std::move(told); }

private:
    // Records a call on the screen in a frame; anything else the software draws now.
    void submit(DrawCommand c);
    void touch_target();
    // Whether a frame the software has not drawn yet draws this off-screen image.
    bool pending_draws_of(SurfaceId s) const;

    SoftRenderer& soft_;
    DrawList current_, last_;
    std::uint64_t frames_ = 0;
    bool in_frame_ = false;
    SurfaceId target_ = kScreen;
    Blend blend_ = Blend::Normal;
    std::vector<std::uint64_t> versions_;  // by surface id
    std::uint64_t next_version_ = 1;
    std::map<std::uint64_t, Pixmap> kept_;  // by version, for the frames being drawn
    std::map<SurfaceId, ImageCalls> images_;  // what each off-screen image holds
    DenseImages dense_images_;
    std::function<void()> on_read_screen_;
    bool screen_is_last_ = true;  // the software's screen shows the last frame, as it drew it
    // The software screen lacks the last frame; or, inside a frame, it is drawing
    // along since something read it.
    mutable bool behind_ = false;
    mutable bool following_ = false;
};

}  // namespace sw
