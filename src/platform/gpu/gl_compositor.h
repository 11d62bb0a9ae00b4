// The GPU compositor: replays a frame's drawing calls with OpenGL ES 3 (WebGL2 on
// the web) at the pixel size of whatever it draws into, so the game is as sharp as
// the screen it is shown on. It draws what the software compositor draws and blends
// as it does (premultiplied pixels; normal, additive and explicit premultiplied
// blending), the same sample places and the same rounding of unscaled positions to
// whole game pixels, so the two differ only by the GPU's rounding. Art comes from
// the software compositor's frames, uploaded once per frame image and kept within
// a budget, or from an art source of a higher density (the page's dense art), with
// the software's art scaled up in place of a frame the source has not made yet;
// the area around the game shows its backdrop, extended and dimmed.
#pragma once
#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "../render/soft_renderer.h"
#include "../render/draw_command.h"
#include "art_source.h"
#include "frame_recorder.h"
#include "gl_api.h"

namespace sw {

// Where the game's 480 x 800 screen lands in a framebuffer: its top-left corner and
// the size of one game pixel, in the framebuffer's pixels.
struct GameArea {
    int fb_w = kRoomWidth, fb_h = kRoomHeight;  // the framebuffer
    double x = 0, y = 0, scale = 1;
    // The game as large as fits in the framebuffer, centred, never cut.
    static GameArea fit(int fb_w, int fb_h);
    int left() const;
    int top() const;
    int right() const;
    int bottom() const;
};

class GlCompositor {
public:
    explicit GlCompositor(const GlApi& gl) : gl_(gl) {}
    ~GlCompositor();
    GlCompositor(const GlCompositor&) = delete;
    GlCompositor& operator=(const GlCompositor&) = delete;

    // Builds the shaders and buffers in the current context; false with a reason.
    bool init(std::string& error);

    // Draws the last frame `frames` kept into `framebuffer` (0 for the window's),
    // with the art and off-screen images it names and `assets` giving the sprites'
    // origins and sizes. The game's area is cleared and drawn; the rest of the
    // framebuffer shows the frame's backdrop. False, with nothing drawn, when the art
    // source lacks a frame and the software's art may not stand in for it.
    bool draw(FrameRecorder& frames, const Assets& assets, const GameArea& area, unsigned framebuffer = 0);
    // An off-screen image the game made (its calls as `frames` kept them) drawn at
    // the art's density from its art, its pixels premultiplied; nothing when the art
    // is no denser than the software's, or the GPU cannot make the image.
    std::optional<Pixmap> draw_image(const ImageCalls& image, FrameRecorder& frames, const Assets& assets);
    // Sprites' frames come from `source` (null for none) at its density, and text
    // where it has the fonts; off-screen images stay the software's, scaled to it.
    void set_art_source(ArtSource* source) { source_ = source; }
    // Whether a game shown somewhat smaller than its art is drawn at the art's size
    // and scaled down bicubic (sharper), or drawn straight at the screen's size (less
    // work: for a GPU that is the CPU, where each pass over the screen is costly).
    void set_scale_down_bicubic(bool on) { bicubic_ = on; }
    // An image of the framebuffer's own size laid over what was drawn last, in its
    // pixels: premultiplied ARGB, rows from the top; `x`, `y` place it. An empty
    // pixmap removes it.
    void set_overlay(const Pixmap& image, int x, int y);
    void draw_overlay(int fb_w, int fb_h);

    // The bound framebuffer's pixels in a rectangle, rows from the top, as
    // premultiplied ARGB words.
    Pixmap read(int x, int y, int w, int h, int fb_h) const;

    size_t texture_bytes() const { return texture_bytes_; }
    // Textures are dropped, those used longest ago first, beyond this.
    static constexpr size_t kTextureBudget = 96u << 20;

private:
    struct Texture {
        GLuint id = 0;
        int w = 0, h = 0;  // in texels, with a clear border of one texel all round
        // The crop on the sprite's canvas, in the art's pixels (the density's), and
        // texels to one of them (below 1 for softer art scaled up).
        double ox = 0, oy = 0, cw = 0, ch = 0, texels = 1;
        bool swap = true;  // stored as ARGB words, whose bytes read as BGRA
        bool opaque = false;  // every texel of the crop
        bool at_art = false;  // made at the art's density already (the source's text)
        size_t bytes = 0;
        std::uint64_t version = 0;
        std::uint64_t used = 0;  // the last frame that drew it
    };
    // What one drawing call does to the framebuffer.
    struct Op {
        enum class Kind { Clear, Quad } kind = Kind::Quad;
        GLuint texture = 0;
        bool swap = false, mirror = false;  // mirror: uv counts crops, repeated mirrored
        bool cubic = false;  // sampled bicubic (an image shown smaller than drawn)
        Blend blend = Blend::Normal;
        bool blend_off = false;
        float mod[4] = {1, 1, 1, 1};
        float clamp[4] = {0, 0, 1, 1};
        int first = 0;  // its first vertex
    };
    using Key = std::tuple<int, int, int, std::string>;  // kind, id, frame, text

    Texture* sprite_texture(SoftRenderer& art, SpriteId s, int frame);
    // A sprite's frame at the art's density: the source's, else the software's scaled.
    std::optional<Texture> art_texture(SoftRenderer& art, SpriteId s, int frame);
    Texture scaled_to_art(Texture t) const;
    // Whether the source has every sprite frame of the frame (asking for each).
    bool source_has_all(const DrawList& frame, const SoftRenderer& art);
    // Takes the art of the source's density, else the software's.
    void use_art(const SoftRenderer& soft);
    Texture* text_texture(SoftRenderer& art, FontId font, const std::string& line);
    Texture* surface_texture(const FrameRecorder& frames, SurfaceId s, std::uint64_t version);
    Texture* upload(const Key& key, const FrameView& f, std::uint64_t version);
    Texture* found(const Key& key);
    void make_room(size_t bytes);
    GLuint upload_texels(const std::uint32_t* px, int w, int h, int pitch, bool border, GLuint reuse);

    // Adds a quad with corners p[0..3] (a strip: top-left, top-right, bottom-left,
    // bottom-right) in framebuffer pixels and texture coordinates uv[0..3].
    void quad(Op op, const float (&p)[4][2], const float (&uv)[4][2]);
    void sprite_ops(const DrawCommand& c, SoftRenderer& art, const Assets& assets, const GameArea& a);
    // The frame's backdrop in the bars around the game; false if it has none.
    bool backdrop_ops(const DrawList& frame, SoftRenderer& art, const Assets& assets, const GameArea& a);
    void command_ops(const DrawList& frame, size_t from, size_t to, const FrameRecorder& frames, SoftRenderer& art,
                     const Assets& assets, const GameArea& a);
    // Draws the ops into a framebuffer; those from `game_ops` on stay in the game's area.
    void run_ops(const GameArea& a, unsigned framebuffer, size_t game_ops, bool clear_all);
    // An image the compositor draws into and then draws from.
    struct Image {
        GLuint fbo = 0, texture = 0;
        int w = 0, h = 0;
        GLuint make(const GlApi& gl, int width, int height, GLenum filter);  // 0 if it cannot be
        void free(const GlApi& gl);
    };
    // The image laid over the game's area, opaque.
    void image_op(const Image& image, const GameArea& a, bool cubic = false);
    // The frame's calls, those the still holds copied from it.
    void game_ops(FrameRecorder& frames, const Assets& assets, const GameArea& a);

    // A program for each kind of sampling: straight, mirrored past the crop, bicubic.
    struct Program {
        GLuint id = 0;
        GLint u_size = -1, u_mod = -1, u_clamp = -1, u_swap = -1;
    };
    enum { kStraight, kMirrored, kCubic, kPrograms };
    // No draw is both mirrored and bicubic: the bars are drawn straight at the screen's size.
    static int program_of(const Op& op) { return op.cubic ? kCubic : op.mirror ? kMirrored : kStraight; }
    // Makes program `which` current, for drawing into a framebuffer of `w` x `h`.
    const Program& use_program(int which, int w, int h);

    const GlApi& gl_;
    Program programs_[kPrograms];
    int current_ = -1;  // the program in use, within a run of ops
    GLuint vao_ = 0, vbo_ = 0, white_ = 0;
    std::map<Key, Texture> textures_;
    std::list<Key> lru_;  // latest used first
    std::map<Key, std::list<Key>::iterator> lru_at_;
    size_t texture_bytes_ = 0;
    std::uint64_t frame_ = 0;
    int art_density_ = 1;  // the art's pixels to a game pixel, as the software draws it
    int soft_density_ = 1;  // the software's, when the art is the source's
    ArtSource* source_ = nullptr;
    bool softer_ = false;  // a frame the source lacked was drawn from the software's art
    bool bicubic_ = true;
    std::vector<Op> ops_;
    std::vector<float> vertices_;
    // The still: the image of the game's area after the first `still_list_` calls.
    Image still_;
    double still_scale_ = 0, still_x_ = 0, still_y_ = 0;
    // The game at its art's density, when the screen shows it larger.
    Image canvas_;
    DrawList still_list_, previous_;
    GLuint overlay_ = 0;
    int overlay_x_ = 0, overlay_y_ = 0, overlay_w_ = 0, overlay_h_ = 0;
    std::vector<std::uint32_t> staging_;
};

}  // namespace sw
