// The software compositor that draws the game's 480 x 800 screen image. The same
// pixels are shown in the window, saved as screenshots and read back by the game,
// so a frame looks exactly alike in every build. Images and the text font's glyphs
// come from the baked asset pack, whose frames are decoded when first drawn and kept
// in a bounded cache; PNGs are written by our own encoder. Nothing here needs SDL.
//
// The game draws in logical 480 x 800 coordinates; the compositor draws them at a
// density of 1, 2 or 3 device pixels to a logical one, from the art baked for that
// density. At every density it is the exact reference, and what the game reads
// back from the screen comes from a 1x compositor drawing the same frames beside
// it, so the game plays the same at every density. Saved designs can be denser than
// the screen: a compositor at that density is then given every call too, but draws
// the screen only when a design is taken from it.
//
// The renderer itself records and replays the frame's commands; the frames, their
// tinted and halved variants and the lines of text are kept by the caches beside it,
// and the pixels are drawn by the functions of raster.h.
#pragma once
#include <chrono>
#include <deque>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "../../engine/render.h"
#include "draw_command.h"
#include "frame_cache.h"
#include "pixmap.h"
#include "raster.h"
#include "text_cache.h"
#include "variant_cache.h"

namespace sw {

class SoftRenderer final : public RenderBackend {
public:
    // `save_density` (when above `density`) is what drawing images are saved at, if
    // the art for it is there.
    explicit SoftRenderer(int density = 1, int save_density = 0);
    ~SoftRenderer() override;

    // Reads a baked pack's index and adds its sprites to `assets`; false if the file
    // cannot be read or its index is damaged. Frames are decoded when first drawn.
    // Above 1x the pack of the density is read too, named as the bake names it
    // (silkward@2x.pak beside silkward.pak).
    bool load_pack(const std::string& path, Assets& assets);
    static std::string dense_pack_path(const std::string& path, int density);
    // Adds a sprite made in memory (tests, benchmarks): frames of `w` x `h` straight-alpha
    // ARGB pixels, cropped here as the baking does.
    SpriteId add_sprite(Assets& assets, const std::string& name, int w, int h,
                        const std::vector<std::vector<std::uint32_t>>& frames, int origin_x = 0, int origin_y = 0);

    int density() const { return density_; }
    // The screen at the compositor's density.
    const Pixmap& screen() const { return surfaces_[0]; }
    // What another compositor uploads to draw the same things: a frame's cropped
    // premultiplied pixels (decoded now if need be), a line of text as it is drawn
    // (white, premultiplied), an off-screen image. Null for none; valid until the
    // next drawing call.
    const FrameView* frame_pixels(SpriteId s, int frame) { return frames_.view(s, frame); }
    // Whether a frame has no pixels to draw (or is not there), known without its pixels.
    bool frame_empty(SpriteId s, int frame) const {
        return !frames_.has(s, frame) || frames_.crop(s, frame).w == 0 || frames_.crop(s, frame).h == 0;
    }
    const Pixmap* text_pixels(FontId font, const std::string& line);
    const Pixmap* surface_pixels(SurfaceId s) const;
    // The font file's name and pixel size (at 1x) a font the game loaded stands for.
    bool font_of(FontId font, std::string& name, int& pixel_size) const;
    // Bytes of decoded frames held now, and the most the cache keeps.
    size_t decoded_bytes() const { return frames_.decoded_bytes(); }
    // While the pack's frames are still on their way (the index and fonts are in),
    // nothing is decoded from them; see FrameCache::hold.
    void hold_frames(bool held);
    bool frames_held() const { return frames_.held(); }
    // Notes from now on the frames drawn, or decoded ahead, for the first time.
    void note_first_uses(std::vector<std::pair<SpriteId, int>>* out) { frames_.note_first_uses(out); }
    static constexpr size_t kDecodedBudget = FrameCache::kDecodedBudget;  // at 1x; n x n times that at n x
    bool save_screen_png(const std::string& path) const;

    void begin_frame() override;
    void end_frame() override;
    void prefetch(SpriteId sprite, int frame, double scale, Colour tint) override;
    void set_blend(Blend blend) override {
        beside([&](SoftRenderer& r) { r.set_blend(blend); });
        blend_state_ = blend;
    }
    void draw_sprite(const SpriteDraw& d) override;
    void draw_stretched(SpriteId sprite, int frame, double x, double y, double w, double h, Colour tint,
                        double alpha) override;
    void fill_rect(double x1, double y1, double x2, double y2, Colour colour, double alpha) override;
    void clear(Colour colour, double alpha) override;

    FontId load_font(const std::string& path, int pixel_size) override;
    int text_width(FontId font, const std::string& line) override;
    int line_height(FontId font) override;
    void draw_text_line(FontId font, const std::string& line, double x, double y, Colour colour,
                        double alpha) override;

    SurfaceId surface_create(int w, int h) override;
    void surface_free(SurfaceId s) override;
    void set_target(SurfaceId s) override;
    void draw_surface(SurfaceId s, double x, double y) override;
    bool surface_save_png(SurfaceId s, const std::string& path) override;

    std::optional<Colour> screen_pixel(int x, int y) const override;

private:
    // One drawing call on the screen inside a frame, as recorded for comparing with
    // the frames before it.
    using Command = DrawCommand;
    // A frame is drawn from scratch by its commands in order, so a frame whose first
    // commands are those of an earlier frame starts from the image those commands
    // made then: the still backdrop, figure and veils under a moving control are
    // copied, not drawn again. `still_` is that image after the first
    // `still_commands_.size()` commands of the frame it was taken in.
    void submit(Command c);
    void execute(const Command& c);
    void catch_up();  // draws the recorded commands that were skipped so far
    void draw_sprite_now(const SpriteDraw& d);
    void draw_stretched_now(SpriteId sprite, int frame, double x, double y, double w, double h, Colour tint,
                            double alpha);
    void draw_text_line_now(FontId font, const std::string& line, double x, double y, Colour colour, double alpha);
    void draw_surface_now(SurfaceId s, double x, double y);

    bool in_frame_ = false;
    bool started_ = false;   // a frame has been drawn
    bool skipping_ = false;  // the commands so far match the still's and are not drawn yet
    bool diverged_ = false;  // this frame has left the previous frame's commands
    bool restored_ = false;  // this frame's image was copied from the still
    std::vector<Command> frame_commands_, previous_commands_, still_commands_;
    Pixmap still_;
    Blend blend_state_ = Blend::Normal;

    // True when a frame drawn so cannot put a pixel on the target (or there is no
    // such frame), judged from its crop without decoding it.
    bool lands_off_target(SpriteId s, int frame, double x, double y, double ox, double oy, double xs, double ys,
                          double angle);
    Pixmap& target() { return surfaces_[size_t(target_)]; }
    Pixmap& screen_pixels() { return surfaces_[0]; }
    // Draws a frame at exactly half scale, unrotated, from the variant cache.
    void draw_half(SpriteId s, int frame, const FrameView& f, double x, double y, double origin_x, double origin_y,
                   Colour tint, const Modulate& m);

    // The compositor that saves designs denser than the screen: it records the
    // screen's commands and draws them only when the screen is drawn into an image.
    struct Deferred {};
    SoftRenderer(int density, Deferred);
    // Reads the pack of this compositor's density for the sprites `assets` knows.
    bool load_dense(const std::string& path, const Assets& assets);
    void load_dense_font(FontId id, const std::string& path, int pixel_size);
    void add_enlarged(SpriteId id, int w, int h, const std::vector<std::vector<std::uint32_t>>& frames, int origin_x,
                      int origin_y);
    // Draws what a deferred compositor's screen should show by now.
    void bring_screen_up_to_date();
    // Gives back the decoded art a saved design needed.
    void release_art();
    template <class Call> void beside(Call call) {
        if (reference_) call(*reference_);
        if (saver_) call(*saver_);
    }

    const int density_;
    const double scale_;  // logical to device pixels
    const bool deferred_ = false;
    std::unique_ptr<SoftRenderer> reference_;  // the 1x compositor above 1x
    std::unique_ptr<SoftRenderer> saver_;      // the denser compositor that saves designs
    std::vector<FontId> dense_fonts_;          // a font the game loaded -> the dense one
    bool screen_stale_ = false;  // deferred: the last frame's commands are not drawn yet
    size_t screen_drawn_ = 0;    // deferred: how many of this frame's commands are

    ScaleScratch scratch_;
    std::vector<Pixmap> surfaces_;  // 0 is the screen
    std::vector<bool> surface_used_;
    SurfaceId target_ = 0;
    Blend blend_ = Blend::Normal;

    FrameCache frames_;
    VariantCache variants_;
    TextCache text_;

    struct Prefetch {
        SpriteId sprite;
        int frame;
        Colour tint;  // white for none
        bool half;    // to be drawn at half size
    };
    std::deque<Prefetch> prefetch_;  // frames to get ready on frames with time to spare
    // Takes the next step to what a prefetch asks for (a piece of the frame's pixels
    // decoded, up to about `budget` bytes, or its variant made): the bytes that took,
    // SIZE_MAX when the decoded frames have no room for it now. `done` tells whether
    // the prefetch is complete.
    size_t get_ready(const Prefetch& p, size_t budget, bool& done);
    // A frame leaves what is left of this much time for prefetching.
    static constexpr double kBusyFrameMs = 1.25;
    // and stops prefetching once the frame has taken this long, well inside the 2 ms
    // a frame may take.
    static constexpr double kPrefetchUntilMs = 1.6;
    using Clock = std::chrono::steady_clock;
    Clock::time_point frame_start_;
};

}  // namespace sw
