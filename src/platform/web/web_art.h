// The page's dense art as the GPU compositor's art source. A frame asked for gets a
// texture made here, which the page (web/js/art.js) fills once the browser has
// decoded the frame from the dense art it downloads; until then the compositor draws
// the frame from the 1x art. Filled textures are kept within a budget, those drawn
// longest ago given up first (and asked for again when next drawn).
#pragma once
#include <cstdint>
#include <map>
#include <utility>

#include "../gpu/art_source.h"
#include "../gpu/dense_fonts.h"

namespace sw {

class WebArt final : public ArtSource {
public:
    WebArt(const GlApi& gl, int density) : gl_(gl), density_(density), fonts_(density) {}
    ~WebArt() override;
    WebArt(const WebArt&) = delete;
    WebArt& operator=(const WebArt&) = delete;

    int density() const override { return density_; }
    std::optional<SourceTexture> texture(SpriteId sprite, int frame) override;
    bool softer_allowed() const override { return softer_allowed_; }
    void set_softer_allowed(bool allowed) { softer_allowed_ = allowed; }
    const Pixmap* text_line(const std::string& font, int pixel_size, const std::string& line,
                            bool& coming) override;
    // The fonts of the density have come (a pack of fonts alone, at `path`), or
    // cannot: the text is then drawn from the 1x fonts, scaled. False if the file
    // holds no fonts.
    bool fonts_in(const std::string& path);
    void fonts_failed() { fonts_coming_ = false; }

    // The compositor is about to draw a frame.
    void next_frame() { ++frame_; }
    // The page has filled the frame's texture: its crop and whether it is opaque.
    void ready(SpriteId sprite, int frame, int ox, int oy, int w, int h, bool opaque);
    // The page cannot give the frame (the art lacks it, or it would not decode): it
    // stays drawn from the 1x art.
    void failed(SpriteId sprite, int frame);
    // Frames asked for and not yet filled, and the fonts while they are on their way.
    int waiting() const { return waiting_ + (fonts_coming_ ? 1 : 0); }
    size_t bytes() const { return bytes_; }

    static constexpr size_t kBudget = 128u << 20;

private:
    enum class State { Asked, Ready, Failed };
    struct Entry {
        GLuint id = 0;
        State state = State::Asked;
        SourceTexture texture;
        size_t bytes = 0;
        std::uint64_t used = 0;
    };
    void make_room();

    const GlApi& gl_;
    int density_;
    DenseFonts fonts_;
    bool fonts_coming_ = true;
    std::map<std::pair<SpriteId, int>, Entry> entries_;
    std::uint64_t frame_ = 0;
    size_t bytes_ = 0;
    int waiting_ = 0;
    bool softer_allowed_ = true;
};

}  // namespace sw
