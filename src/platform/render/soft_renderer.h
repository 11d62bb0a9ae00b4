// The software compositor that draws the game's 480 x 800 screen image. The same
// pixels are shown in the window, saved as screenshots and read back by the game,
// so a frame looks exactly alike in every build. Images and the text font's glyphs
// come from the baked asset pack, whose frames are decoded when first drawn and kept
// in a bounded cache; PNGs are written by our own encoder. Nothing here needs SDL.
#pragma once
#include <chrono>
#include <deque>
#include <initializer_list>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "../../engine/render.h"
#include "lz4_block.h"
#include "pixmap.h"

namespace sw {

class SoftRenderer final : public RenderBackend {
public:
    SoftRenderer();
    ~SoftRenderer() override;

    // Reads a baked pack's index and adds its sprites to `assets`; false if the file
    // cannot be read or its index is damaged. Frames are decoded when first drawn.
    bool load_pack(const std::string& path, Assets& assets);
    // Adds a sprite made in memory (tests, benchmarks): frames of `w` x `h` straight-alpha
    // ARGB pixels, cropped here as the baking does.
    SpriteId add_sprite(Assets& assets, const std::string& name, int w, int h,
                        const std::vector<std::vector<std::uint32_t>>& frames, int origin_x = 0, int origin_y = 0);

    const Pixmap& screen() const { return surfaces_[0]; }
    // What another compositor uploads to draw the same things: a frame's cropped
    // premultiplied pixels (decoded now if need be), a line of text as it is drawn
    // (white, premultiplied), an off-screen image. Null for none; valid until the
    // next drawing call.
    const FrameView* frame_pixels(SpriteId s, int frame) { return frame_view(s, frame); }
    const Pixmap* text_pixels(FontId font, const std::string& line);
    const Pixmap* surface_pixels(SurfaceId s) const;
    // Bytes of decoded frames held now, and the most the cache keeps.
    size_t decoded_bytes() const { return decoded_bytes_; }
    static constexpr size_t kDecodedBudget = 12u << 20;
    bool save_screen_png(const std::string& path) const;

    void begin_frame() override;
    void end_frame() override;
    void prefetch(SpriteId sprite, int frame, double scale, Colour tint) override;
    void set_blend(Blend blend) override { blend_state_ = blend; }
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
    struct Command {
        enum class Kind : std::uint8_t { Clear, Sprite, Stretched, Rect, Text, Surface } kind = Kind::Clear;
        Blend blend = Blend::Normal;
        SpriteId sprite = kNoSprite;
        int frame = 0;
        int handle = -1;  // font or surface
        Colour colour = 0;
        double v[6] = {};
        std::string text;
        bool same(const Command& o) const;
        static Command make(Kind kind, SpriteId sprite, int frame, Colour colour, std::initializer_list<double> values);
    };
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
    void fill_rect_now(double x1, double y1, double x2, double y2, Colour colour, double alpha);
    void draw_text_line_now(FontId font, const std::string& line, double x, double y, Colour colour, double alpha);
    void draw_surface_now(SurfaceId s, double x, double y);
    void clear_now(Colour colour, double alpha);

    bool in_frame_ = false;
    std::uint64_t frame_count_ = 0;
    bool skipping_ = false;  // the commands so far match the still's and are not drawn yet
    bool diverged_ = false;  // this frame has left the previous frame's commands
    bool restored_ = false;  // this frame's image was copied from the still
    std::vector<Command> frame_commands_, previous_commands_, still_commands_;
    Pixmap still_;
    Blend blend_state_ = Blend::Normal;

    struct OwnedFrame {
        Pixmap pixels;
        std::vector<std::uint16_t> spans;
        FrameView view;
    };
    struct PackFile;
    // A frame as the game knows it: its crop, and where its pixels are. Frames from a
    // pack are decoded into `decoded` when drawn and may be dropped again.
    struct FrameSlot {
        FrameView view;  // px and spans are null while the frame is not decoded
        const PackFile* pack = nullptr;
        std::uint32_t offset = 0, stored = 0, raw = 0;
        std::unique_ptr<OwnedFrame> owned;        // a frame made in memory
        std::unique_ptr<std::uint32_t[]> decoded;  // a pack frame's pixels, then its spans
        std::list<FrameSlot*>::iterator lru;
        bool broken = false;
        std::uint64_t drawn_in = 0;  // the last frame that drew it
    };
    struct BakedFont {
        std::string name;
        int px = 0, line_skip = 0, height = 0;
        std::uint32_t first = 0, count = 0;
        std::vector<int> widths;
        std::vector<std::vector<std::uint8_t>> alpha;  // each glyph's image
        std::vector<std::int16_t> steps;
        int glyph(unsigned char c) const;
        // Calls each(glyph, pen x) for the glyphs of a line in order; returns the line's width.
        template <class Each> int lay_out(const std::string& line, Each each) const {
            int pen = 0, last = -1;
            for (unsigned char c : line) {
                const int g = glyph(c);
                if (g < 0) continue;
                if (last >= 0) pen += steps[size_t(last) * count + size_t(g)];
                last = g;
                each(g, pen);
            }
            return last < 0 ? 0 : pen + widths[size_t(last)];
        }
    };
    struct SpriteMeta {
        int w = 0, h = 0, origin_x = 0, origin_y = 0;
    };
    void remember(SpriteId id, const Assets& assets, std::vector<FrameSlot> slots);
    // The frame's pixels, decoded now if need be; null for no such frame.
    const FrameView* frame_view(SpriteId s, int frame);
    // True when a frame drawn so cannot put a pixel on the target (or there is no
    // such frame), judged from its crop without decoding it.
    bool lands_off_target(SpriteId s, int frame, double x, double y, double ox, double oy, double xs, double ys,
                          double angle);
    bool decode(FrameSlot& slot);
    // A frame being decoded: all at once when it is drawn, or a piece on each frame
    // that has time for it when it is decoded ahead.
    struct Decoding {
        FrameSlot* slot = nullptr;
        std::unique_ptr<std::uint32_t[]> data;
        std::vector<std::uint8_t> compressed;
        std::optional<Lz4Block> block;
    };
    bool start_decoding(FrameSlot& slot, Decoding& d);  // false if the pack cannot be read
    // Puts a decoded frame in the cache once its spans are checked; a damaged frame
    // is left out for good.
    bool finish_decoding(Decoding& d, bool good);
    std::unique_ptr<Decoding> decoding_;  // the frame being decoded ahead, if any
    void drop_oldest_decoded();  // the decoded frame drawn longest ago
    // Drops decoded frames, those drawn longest ago first, until `bytes` more fit the
    // budget; only frames no frame has drawn for `idle_frames` when that is not 0.
    // False if they still do not fit.
    bool make_room(size_t bytes, std::uint64_t idle_frames = 0);
    bool read_index(std::unique_ptr<PackFile>& file, const std::vector<std::uint8_t>& index, Assets& assets);
    Pixmap& target() { return surfaces_[size_t(target_)]; }
    Pixmap& screen_pixels() { return surfaces_[0]; }
    void blit(const FrameView& f, int dx, int dy, const Modulate& m);
    void transformed(const FrameView& f, double x, double y, double ox, double oy, double xs, double ys,
                     double angle, const Modulate& m);
    void scaled(const FrameView& f, double x, double y, double ox, double oy, double xs, double ys, int x0, int x1,
                int y0, int y1, const Modulate& m);
    const Pixmap* text_image(FontId font, const std::string& line);
    // A frame with a tint multiplied in, kept for the frames that follow: the
    // character's garments are drawn with the same tints frame after frame.
    const FrameView& tinted(SpriteId s, int frame, const FrameView& f, Colour tint);
    // The same at half size, averaged over 2 x 2 blocks of the sprite's canvas (the
    // main menu's preview draws the whole figure this way every frame).
    const FrameView& halved(SpriteId s, int frame, const FrameView& f, Colour tint);
    const FrameView& remember_variant(SpriteId s, int frame, Colour tint, bool half, std::unique_ptr<OwnedFrame> of);
    const FrameView* cached(SpriteId s, int frame, Colour tint, bool half);
    // Draws a frame at exactly half scale, unrotated, from the cache.
    void draw_half(SpriteId s, int frame, const FrameView& f, double x, double y, double origin_x, double origin_y,
                   Colour tint, const Modulate& m);

    struct ScaledColumn {
        std::uint32_t a, b, w;
    };
    std::vector<ScaledColumn> columns_;  // scratch for scaled draws
    std::vector<std::uint16_t> row_sums_;
    std::vector<std::uint32_t> row_pixels_;
    std::vector<Pixmap> surfaces_;  // 0 is the screen
    std::vector<bool> surface_used_;
    SurfaceId target_ = 0;
    Blend blend_ = Blend::Normal;

    std::vector<std::vector<FrameSlot>> frames_;  // by sprite id
    std::vector<SpriteMeta> meta_;
    std::vector<std::unique_ptr<PackFile>> packs_;  // open pack files the slots read from
    std::list<FrameSlot*> decoded_lru_;             // decoded pack frames, latest drawn first
    size_t decoded_bytes_ = 0;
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
    using Clock = std::chrono::steady_clock;
    Clock::time_point frame_start_;
    std::vector<std::uint8_t> compressed_;  // the frame being decoded, as read from the pack

    std::vector<BakedFont> baked_fonts_;  // every font of every loaded pack
    std::vector<int> fonts_;              // loaded font id -> index into baked_fonts_
    struct TextKey {
        FontId font;
        std::string text;
        bool operator<(const TextKey& o) const { return font != o.font ? font < o.font : text < o.text; }
    };
    std::map<TextKey, std::pair<Pixmap, std::list<TextKey>::iterator>> text_cache_;
    std::list<TextKey> text_lru_;

    struct TintKey {
        SpriteId sprite;
        int frame;
        Colour tint;
        bool half;
        bool operator<(const TintKey& o) const {
            if (sprite != o.sprite) return sprite < o.sprite;
            if (frame != o.frame) return frame < o.frame;
            if (tint != o.tint) return tint < o.tint;
            return half < o.half;
        }
    };
    std::map<TintKey, std::pair<std::unique_ptr<OwnedFrame>, std::list<TintKey>::iterator>> tint_cache_;
    std::list<TintKey> tint_lru_;
    size_t tint_bytes_ = 0;
};

}  // namespace sw
