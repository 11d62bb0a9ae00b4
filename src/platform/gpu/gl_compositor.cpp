/*
 * Turns a recorded frame's calls into textured quads and draws them with OpenGL, either straight
 * at the window's size or into an image at the art's density that is then scaled. draw() settles
 * the density, lays the bars beside the game and has game_ops() fill ops_ and vertices_, which
 * run_ops() uploads and plays in order. Those two lists are shared working space, so a pass nested
 * in another swaps them out first. Textures are cached by key and dropped, least recently used
 * first, when a byte budget is exceeded. init() must succeed before anything is drawn.
 */
#include "gl_compositor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sw {

namespace {

// Positions come in framebuffer pixels with y downward; texels are premultiplied.
// A texture of ARGB words reads as BGRA and is swapped back. A mirrored draw counts
// its coordinates in crops and folds them back into the crop, so the backdrop goes
// on past the game's edges as its own reflection.
const char* const kVertex = R"(
in vec2 a_pos;
in vec2 a_uv;
uniform vec2 u_size;
out vec2 v_uv;
void main() {
    v_uv = a_uv;
    gl_Position = vec4(a_pos.x / u_size.x * 2.0 - 1.0, 1.0 - a_pos.y / u_size.y * 2.0, 0.0, 1.0);
}
)";

// Each kind of draw has a program of its own, the others' code left out by the
// preprocessor: a GPU that is the CPU (Mesa's llvmpipe, SwiftShader) runs both sides
// of a branch for every pixel, so one program for all would pay the bicubic's nine
// samples on every pixel of the screen.
const char* const kFragment = R"(
precision highp float;
in vec2 v_uv;
uniform sampler2D u_tex;
uniform vec4 u_mod;
uniform vec4 u_clamp;
uniform int u_swap;
out vec4 o_colour;
#if CUBIC
// Catmull-Rom's weights of the four texels about places `f` past the second's centre.
void weights(vec2 f, out vec2 w0, out vec2 w1, out vec2 w2, out vec2 w3) {
    w0 = f * (-0.5 + f * (1.0 - 0.5 * f));
    w1 = 1.0 + f * f * (-2.5 + 1.5 * f);
    w2 = f * (0.5 + f * (2.0 - 1.5 * f));
    w3 = f * f * (-0.5 + 0.5 * f);
}
#endif
void main() {
    vec2 uv = v_uv;
#if MIRROR
    vec2 half_texel = 0.5 / vec2(textureSize(u_tex, 0));
    uv = mix(u_clamp.xy - half_texel, u_clamp.zw + half_texel, 1.0 - abs(mod(uv, 2.0) - 1.0));
#endif
    vec4 t;
#if CUBIC
    // Bicubic: a picture shown smaller than it was drawn keeps its edges crisp,
    // where the linear filter would blur them by up to a pixel.
    // The middle two texels of each row and column are one linear sample placed
    // between them by their weights, so the 4 x 4 texels take 3 x 3 samples.
    vec2 size = vec2(textureSize(u_tex, 0));
    vec2 centre = floor(uv * size - 0.5) + 0.5;
    vec2 w0, w1, w2, w3;
    weights(uv * size - centre, w0, w1, w2, w3);
    vec2 w12 = w1 + w2;
    vec2 at[3] = vec2[3]((centre - 1.0) / size, (centre + w2 / w12) / size, (centre + 2.0) / size);
    vec2 w[3] = vec2[3](w0, w12, w3);
    t = vec4(0.0);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            t += w[i].x * w[j].y * texture(u_tex, clamp(vec2(at[i].x, at[j].y), u_clamp.xy, u_clamp.zw));
    t = clamp(t, 0.0, 1.0);
    t.rgb = min(t.rgb, vec3(t.a));  // still premultiplied
#else
    t = texture(u_tex, clamp(uv, u_clamp.xy, u_clamp.zw));
#endif
    if (u_swap != 0) t = t.bgra;
    o_colour = t * u_mod;
}
)";

constexpr double kBarDim = 0.42;  // how bright the backdrop is around the game
// Shown smaller than its art down to this share of it, the game is scaled down
// bicubic from an image at the art's size; further down the filter's four texels a
// side would skip some, and it is drawn straight at the screen's size.
constexpr double kCubicFrom = 0.6;

int round_px(double v) { return int(std::lround(v)); }

}  // namespace

// The smaller of the two ratios keeps the whole room visible, and the space left over is halved to
// centre it. If the room were 400 x 300, a framebuffer of 1000 x 600 would give a scale of 2 and a
// corner at 100, 0. Sizes below 1 count as 1, so the scale stays above zero for the code that
// divides by it.
GameArea GameArea::fit(int fb_w, int fb_h) {
    GameArea a;
    a.fb_w = std::max(1, fb_w);
    a.fb_h = std::max(1, fb_h);
    a.scale = std::min(double(a.fb_w) / kRoomWidth, double(a.fb_h) / kRoomHeight);
    // The corner on a whole pixel, so that a game pixel's edges fall alike everywhere.
    a.x = std::floor((a.fb_w - kRoomWidth * a.scale) / 2);
    a.y = std::floor((a.fb_h - kRoomHeight * a.scale) / 2);
    return a;
}

int GameArea::left() const { return round_px(x); }
int GameArea::top() const { return round_px(y); }
// The far edges are rounded from the exact sum rather than from a rounded width, and the bars, the
// scissor box and the images all use these same four numbers.
int GameArea::right() const { return round_px(x + kRoomWidth * scale); }
int GameArea::bottom() const { return round_px(y + kRoomHeight * scale); }

// The context must be current here, since these are GL calls. Ids still at 0 are skipped, so a
// compositor whose init() stopped halfway can be destroyed too. Textures lent by source_ are not
// in textures_ and are left to it.
GlCompositor::~GlCompositor() {
    for (auto& [key, t] : textures_) gl_.DeleteTextures(1, &t.id);
    if (overlay_) gl_.DeleteTextures(1, &overlay_);
    still_.free(gl_);
    canvas_.free(gl_);
    if (white_) gl_.DeleteTextures(1, &white_);
    if (vbo_) gl_.DeleteBuffers(1, &vbo_);
    if (vao_) gl_.DeleteVertexArrays(1, &vao_);
    for (const Program& p : programs_)
        if (p.id) gl_.DeleteProgram(p.id);
}

// Compiles one vertex shader and links it with three variants of the fragment shader, then makes
// the shared vertex buffer and a white texel. On failure `error` holds the reason, and the objects
// already stored in members wait for the destructor.
bool GlCompositor::init(std::string& error) {
    const char* version = gl_.es ? "#version 300 es\n" : "#version 330 core\n";
    auto compile = [&](GLenum kind, const char* defines, const char* body) -> GLuint {
        const GLuint s = gl_.CreateShader(kind);
        // GLSL wants the version line before anything else, and the defines must precede the body
        // whose #if lines test them.
        const char* parts[3] = {version, defines, body};
        gl_.ShaderSource(s, 3, parts, nullptr);
        gl_.CompileShader(s);
        GLint ok = 0;
        gl_.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[512] = {};
            gl_.GetShaderInfoLog(s, sizeof log, nullptr, log);
            error = std::string("a shader does not compile: ") + log;
            gl_.DeleteShader(s);
            return 0;
        }
        return s;
    };
    const GLuint vs = compile(GL_VERTEX_SHADER, "", kVertex);
    if (!vs) return false;
    const char* const defines[kPrograms] = {"#define MIRROR 0\n#define CUBIC 0\n", "#define MIRROR 1\n#define CUBIC 0\n",
                                            "#define MIRROR 0\n#define CUBIC 1\n"};
    for (int i = 0; i < kPrograms; ++i) {
        const GLuint fs = compile(GL_FRAGMENT_SHADER, defines[i], kFragment);
        if (!fs) {
            gl_.DeleteShader(vs);
            return false;
        }
        Program& p = programs_[i];
        p.id = gl_.CreateProgram();
        gl_.AttachShader(p.id, vs);
        gl_.AttachShader(p.id, fs);
        // Fixed places for the two attributes let one vertex array serve all the programs. They
        // take effect at linking, so they are bound before it.
        gl_.BindAttribLocation(p.id, 0, "a_pos");
        gl_.BindAttribLocation(p.id, 1, "a_uv");
        gl_.LinkProgram(p.id);
        // A shader attached to a program is only marked for deletion and goes when the program
        // does.
        gl_.DeleteShader(fs);
        GLint linked = 0;
        gl_.GetProgramiv(p.id, GL_LINK_STATUS, &linked);
        if (!linked) {
            char log[512] = {};
            gl_.GetProgramInfoLog(p.id, sizeof log, nullptr, log);
            error = std::string("the shaders do not link: ") + log;
            gl_.DeleteShader(vs);
            return false;
        }
        p.u_size = gl_.GetUniformLocation(p.id, "u_size");
        p.u_mod = gl_.GetUniformLocation(p.id, "u_mod");
        p.u_clamp = gl_.GetUniformLocation(p.id, "u_clamp");
        p.u_swap = gl_.GetUniformLocation(p.id, "u_swap");
        // Uniform1i writes to the program in use, so each program is made current once to receive
        // its sampler unit.
        gl_.UseProgram(p.id);
        gl_.Uniform1i(gl_.GetUniformLocation(p.id, "u_tex"), 0);  // every draw samples unit 0
    }
    gl_.DeleteShader(vs);

    gl_.GenVertexArrays(1, &vao_);
    gl_.BindVertexArray(vao_);
    gl_.GenBuffers(1, &vbo_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl_.EnableVertexAttribArray(0);
    gl_.EnableVertexAttribArray(1);
    // A vertex is four floats, position then texture coordinates: 16 bytes from one to the next,
    // with the second pair at byte 8. The vertex array remembers this together with the buffer
    // bound above.
    gl_.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    gl_.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
    const std::uint32_t white = 0xFFFFFFFFu;
    // Rectangles sample this white texel, so the modulating colour alone decides what they show
    // and they need no program of their own.
    white_ = upload_texels(&white, 1, 1, 1, false, 0);
    // GL holds an error until it is asked for, so this one check covers all the calls above.
    if (gl_.GetError() != GL_NO_ERROR) {
        error = "the GPU refuses the compositor's buffers";
        return false;
    }
    return true;
}

// Puts `w` x `h` texels into a texture, a new one when `reuse` is 0, and returns its id. `pitch`
// is the length of a source row in words. With `border`, one clear texel is added on each side, so
// the texture is two larger each way.
GLuint GlCompositor::upload_texels(const std::uint32_t* px, int w, int h, int pitch, bool border, GLuint reuse) {
    const int tw = w + (border ? 2 : 0), th = h + (border ? 2 : 0);
    const std::uint32_t* data = px;
    // Rows that lie close together and need no border are uploaded from where they are. Otherwise
    // they are copied into zeroed staging rows: a bordered 3 x 2 picture takes 5 x 4 words, and
    // its first texel lands at index 6.
    if (border || pitch != w) {
        staging_.assign(size_t(tw) * size_t(th), 0);
        const int at = border ? 1 : 0;
        for (int y = 0; y < h; ++y)
            std::memcpy(staging_.data() + size_t(y + at) * size_t(tw) + size_t(at), px + size_t(y) * size_t(pitch),
                        size_t(w) * 4);
        data = staging_.data();
    }
    GLuint id = reuse;
    if (!id) gl_.GenTextures(1, &id);
    gl_.BindTexture(GL_TEXTURE_2D, id);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tw, th, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
    // There are no mipmaps, and GL's default minifying filter expects them; left as it is, the
    // texture would be incomplete and would not sample properly.
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

// A lookup also counts as a use: the key moves to the front of lru_ and the texture is stamped
// with the current frame. splice() moves the list node without copying it, so the iterators in
// lru_at_ stay valid.
GlCompositor::Texture* GlCompositor::found(const Key& key) {
    auto it = textures_.find(key);
    if (it == textures_.end()) return nullptr;
    lru_.splice(lru_.begin(), lru_, lru_at_[key]);
    it->second.used = frame_;
    return &it->second;
}

void GlCompositor::make_room(size_t bytes) {
    // Textures this frame draws stay, whatever the budget says.
    while (texture_bytes_ + bytes > kTextureBudget && !lru_.empty()) {
        auto it = textures_.find(lru_.back());
        // The list runs from the latest use to the oldest, so if its last texture belongs to this
        // frame, the ones ahead of it do too.
        if (it->second.used == frame_) break;
        gl_.DeleteTextures(1, &it->second.id);
        texture_bytes_ -= it->second.bytes;
        // it->first is read here, before the entry that holds it is erased.
        lru_at_.erase(it->first);
        textures_.erase(it);
        lru_.pop_back();
    }
}

GlCompositor::Texture* GlCompositor::upload(const Key& key, const FrameView& f, std::uint64_t version) {
    // The border counts as well, at four bytes a texel: a crop of 30 x 20 takes 32 x 22 x 4 = 2816
    // bytes.
    const size_t bytes = size_t(f.w + 2) * size_t(f.h + 2) * 4;
    auto it = textures_.find(key);
    GLuint reuse = 0;
    // A key already present is an image whose pixels changed. It keeps its GL id and its place in
    // the list, and its old size leaves the total before the new one is added below.
    if (it != textures_.end()) {
        reuse = it->second.id;
        texture_bytes_ -= it->second.bytes;
    } else {
        make_room(bytes);
        it = textures_.emplace(key, Texture{}).first;
        lru_.push_front(key);
        lru_at_[key] = lru_.begin();
    }
    Texture& t = it->second;
    t.id = upload_texels(f.px, f.w, f.h, f.w, true, reuse);
    // `w` and `h` measure the texture with its border, `cw` and `ch` the crop alone; the texture
    // coordinates depend on the difference.
    t.w = f.w + 2;
    t.h = f.h + 2;
    t.ox = f.ox;
    t.oy = f.oy;
    t.cw = f.w;
    t.ch = f.h;
    t.swap = true;
    t.opaque = f.opaque;
    t.bytes = bytes;
    t.version = version;
    texture_bytes_ += bytes;
    // Called for its effect alone: the texture becomes the latest used and is stamped with this
    // frame, so make_room() will not drop it before it is drawn.
    found(key);
    return &t;
}

GlCompositor::Texture* GlCompositor::sprite_texture(SoftRenderer& art, SpriteId s, int frame) {
    // The first number of a key separates the kinds, whose ids may be equal: 0 for sprites, 1 for
    // the software's text, 2 for off-screen images and 3 for the source's text.
    const Key key{0, s, frame, std::string()};
    if (Texture* t = found(key)) return t;
    const FrameView* f = art.frame_pixels(s, frame);
    if (!f || f->w == 0 || f->h == 0 || !f->px) return nullptr;
    return upload(key, *f, 0);
}

// Restates a texture of the software's density in the art's pixels. With densities 1 and 3, an
// offset of 4 and a width of 10 become 12 and 30, and `texels` is divided by 3 so that those 30
// pixels still span 10 texels. It works on a copy, because the cached entry must keep its own
// numbers.
GlCompositor::Texture GlCompositor::scaled_to_art(Texture t) const {
    if (t.at_art) return t;
    const double up = double(art_density_) / soft_density_;
    t.ox *= up, t.oy *= up, t.cw *= up, t.ch *= up;
    t.texels /= up;
    return t;
}

std::optional<GlCompositor::Texture> GlCompositor::art_texture(SoftRenderer& art, SpriteId s, int frame) {
    if (art.frame_empty(s, frame)) return std::nullopt;  // nothing to draw, at any density
    if (source_) {
        if (const std::optional<SourceTexture> got = source_->texture(s, frame)) {
            if (got->w <= 0 || got->h <= 0) return std::nullopt;
            Texture t;
            t.id = got->id;
            // The source's textures are taken to have the same one-texel border as those from
            // upload(), hence the 2.
            t.w = got->w + 2, t.h = got->h + 2;
            t.ox = got->ox, t.oy = got->oy, t.cw = got->w, t.ch = got->h;
            t.swap = false;
            t.opaque = got->opaque;
            return t;
        }
        // game_ops() reads this flag to decide whether the still it has just drawn may serve later
        // frames.
        softer_ = true;
    }
    Texture* t = sprite_texture(art, s, frame);
    if (!t) return std::nullopt;
    return scaled_to_art(*t);
}

GlCompositor::Texture* GlCompositor::text_texture(SoftRenderer& art, FontId font, const std::string& line) {
    // The source's own text, at its density, where it has the font.
    std::string name;
    int size = 0;
    if (source_ && art.font_of(font, name, size)) {
        const Key dense{3, font, 0, line};
        if (Texture* t = found(dense)) return t;
        bool coming = false;
        if (const Pixmap* p = source_->text_line(name, size, line, coming); p && p->w > 0 && p->h > 0) {
            Texture* t = upload(dense, FrameView{0, 0, p->w, p->h, p->px.data(), nullptr, false}, 0);
            // Marked as already at the art's density, so scaled_to_art() does not enlarge it a
            // second time.
            t->at_art = true;
            return t;
        }
        // Drawn from the software's text meanwhile, which the still must not keep.
        if (coming) softer_ = true;
    }
    const Key key{1, font, 0, line};
    if (Texture* t = found(key)) return t;
    const Pixmap* p = art.text_pixels(font, line);
    if (!p || p->w == 0 || p->h == 0) return nullptr;
    return upload(key, FrameView{0, 0, p->w, p->h, p->px.data(), nullptr, false}, 0);
}

GlCompositor::Texture* GlCompositor::surface_texture(const FrameRecorder& frames, SurfaceId s,
                                                     std::uint64_t version) {
    const Key key{2, s, 0, std::string()};
    // An image has one texture whatever its version. When version 8 is asked for and 7 is cached,
    // the copy kept by the recorder is uploaded over the same GL texture.
    Texture* t = found(key);
    if (t && t->version == version) return t;
    const Pixmap* p = frames.drawn_surface(version);
    if (!p || p->w == 0 || p->h == 0) return nullptr;
    return upload(key, FrameView{0, 0, p->w, p->h, p->px.data(), nullptr, false}, version);
}

// Corners come as top left, top right, bottom left, bottom right, the order a triangle strip of
// four needs. `first` counts vertices of four floats each, so the second quad in the list starts
// at 4.
void GlCompositor::quad(Op op, const float (&p)[4][2], const float (&uv)[4][2]) {
    op.first = int(vertices_.size() / 4);
    for (int i = 0; i < 4; ++i) vertices_.insert(vertices_.end(), {p[i][0], p[i][1], uv[i][0], uv[i][1]});
    ops_.push_back(op);
}

namespace {

void set_mod(float (&out)[4], const Modulate& m) {
    out[0] = m.r / 255.f;
    out[1] = m.g / 255.f;
    out[2] = m.b / 255.f;
    out[3] = m.a / 255.f;
}

}  // namespace

// Adds at most one quad for a Sprite or Stretched call. Unscaled, half-size and otherwise scaled
// sprites each have a route that ends on whole framebuffer pixels; a turned sprite keeps its
// fractional corners.
void GlCompositor::sprite_ops(const DrawCommand& c, SoftRenderer& art, const Assets& assets, const GameArea& a) {
    const SpriteInfo* info = assets.get(c.sprite);
    if (!info) return;
    // Everything is worked in the art's own pixels, as the software works at its
    // density, and then laid on the framebuffer at `s` of its pixels to one of them.
    const double n = art_density_, s = a.scale / n;
    double x = c.v[0] * n, y = c.v[1] * n, xs, ys, angle, origin_x, origin_y;
    Modulate m;
    if (c.kind == DrawCommand::Kind::Sprite) {
        xs = c.v[2], ys = c.v[3], angle = c.v[4];
        origin_x = info->origin_x * n, origin_y = info->origin_y * n;
        const Modulate tint = make_modulate(c.colour & 0xFFFFFF, 1), alpha = make_modulate(kWhite, c.v[5]);
        // The colour is multiplied by the opacity as well, because the texels are premultiplied
        // and are blended with a source factor of one.
        m = Modulate{mul255(tint.r, alpha.a), mul255(tint.g, alpha.a), mul255(tint.b, alpha.a), alpha.a};
    } else {
        if (info->width <= 0 || info->height <= 0) return;
        // A stretched picture is treated as a scaled sprite with its origin at the corner: 200
        // asked of a sprite 50 wide gives a scale of 4.
        xs = c.v[2] / info->width, ys = c.v[3] / info->height, angle = 0;
        origin_x = origin_y = 0;
        m = make_modulate(c.colour & 0xFFFFFF, c.v[4]);
    }
    // The code below divides by both scales, so a zero must not get past here.
    if (m.a == 0 || xs == 0 || ys == 0) return;
    const std::optional<Texture> t = art_texture(art, c.sprite, c.frame);
    if (!t) return;
    Op op;
    op.texture = t->id;
    op.swap = t->swap;
    op.blend = c.blend;
    // An opaque crop at full opacity covers what it lands on, as the software copies it.
    op.blend_off = t->opaque && m.a == 255 && c.blend != Blend::Add;
    set_mod(op.mod, m);
    const float tw = float(t->w), th = float(t->h);
    // Texture coordinates of a point on the sprite's canvas, in game pixels.
    auto uv_of = [&](double cx, double cy, float (&out)[2]) {
        // The point is taken relative to the crop, turned into texels and moved past the border.
        // For a crop 30 wide at offset 4, with one texel a pixel, 4 maps to 1/32 and 34 to 31/32.
        out[0] = float(((cx - t->ox) * t->texels + 1) / tw);
        out[1] = float(((cy - t->oy) * t->texels + 1) / th);
    };
    // Samples stay on the crop's edge texels, as the software's do.
    op.clamp[0] = 1.5f / tw;
    op.clamp[1] = 1.5f / th;
    op.clamp[2] = (tw - 1.5f) / tw;
    op.clamp[3] = (th - 1.5f) / th;
    // Edges are rounded one by one, not as a corner plus a rounded size, so two sprites that meet
    // in art pixels also meet on the framebuffer.
    auto dev_x = [&](double px) { return float(round_px(a.x + px * s)); };
    auto dev_y = [&](double py) { return float(round_px(a.y + py * s)); };
    float p[4][2], uv[4][2];
    auto box = [&](double left, double top, double right, double bottom, double cx0, double cy0, double cx1,
                   double cy1) {
        const float l = dev_x(left), r = dev_x(right), tp = dev_y(top), b = dev_y(bottom);
        p[0][0] = l, p[0][1] = tp, p[1][0] = r, p[1][1] = tp, p[2][0] = l, p[2][1] = b, p[3][0] = r, p[3][1] = b;
        uv_of(cx0, cy0, uv[0]);
        uv_of(cx1, cy0, uv[1]);
        uv_of(cx0, cy1, uv[2]);
        uv_of(cx1, cy1, uv[3]);
        quad(op, p, uv);
    };
    const double cw = t->cw, ch = t->ch;
    if (angle == 0 && xs == 1 && ys == 1) {
        const double left = std::lround(x - origin_x + t->ox), top = std::lround(y - origin_y + t->oy);
        box(left, top, left + cw, top + ch, t->ox, t->oy, t->ox + cw, t->oy + ch);
        return;
    }
    if (angle == 0 && xs == 0.5 && ys == 0.5) {
        // Half size is the mean of 2 x 2 blocks on the canvas's even grid; a block
        // reaching past the crop counts the clear border.
        const double x0 = double(int(t->ox) & ~1), y0 = double(int(t->oy) & ~1);
        // Counts the blocks needed to reach the crop's far edge. A crop 10 wide at offset 5 starts
        // its blocks at 4 and takes floor((15 - 4 + 1) / 2) = 6 of them, up to 16.
        const double hw = std::floor((t->ox + cw - x0 + 1) / 2), hh = std::floor((t->oy + ch - y0 + 1) / 2);
        const double left = std::lround(x - origin_x / 2 + x0 / 2), top = std::lround(y - origin_y / 2 + y0 / 2);
        // Here the border has to be sampled, so the clamp opens to the whole texture. When an art
        // pixel is one framebuffer pixel, each sample falls where the four texels of a block meet,
        // and the linear filter returns their mean.
        op.clamp[0] = op.clamp[1] = 0;
        op.clamp[2] = op.clamp[3] = 1;
        box(left, top, left + hw, top + hh, x0, y0, x0 + 2 * hw, y0 + 2 * hh);
        return;
    }
    if (angle == 0) {
        // The pixels the software covers, found as it finds them (a column's place
        // in the crop stepped along the row, a row's worked out alone), so that a
        // pixel centre on the crop's very edge falls the same way; the quad then
        // runs along whole pixels, and its texture coordinates follow the same map.
        const int width = kRoomWidth * art_density_, height = kRoomHeight * art_density_;
        // The ranges start inside out, so if no pixel centre falls in the crop they stay that way
        // and the test below returns.
        int first_x = width, last_x = 0, first_y = height, last_y = 0;
        const double ex0 = x + (t->ox - origin_x) * xs, ex1 = x + (t->ox + cw - origin_x) * xs;
        const double ey0 = y + (t->oy - origin_y) * ys, ey1 = y + (t->oy + ch - origin_y) * ys;
        // A negative scale mirrors the sprite and puts ex1 to the left of ex0, hence the min and
        // max; the result is also cut to the room.
        const int x0 = std::max(0, int(std::floor(std::min(ex0, ex1))));
        const int x1 = std::min(width, int(std::ceil(std::max(ex0, ex1))));
        const int y0 = std::max(0, int(std::floor(std::min(ey0, ey1))));
        const int y1 = std::min(height, int(std::ceil(std::max(ey0, ey1))));
        // `u` is the place in the crop of a pixel's centre, where a texel's own centre is a whole
        // number. At scale 2 from 0, with a crop 10 wide, pixel 19 gives 9.25 and is covered,
        // while pixel 20 gives 9.75 and is not. Adding 1 / xs at each step also repeats the
        // rounding of such a walk, which a direct formula for each pixel would not.
        double u = (x0 + 0.5 - x) / xs + origin_x - t->ox - 0.5;
        for (int px = x0; px < x1; ++px, u += 1 / xs)
            if (!(u < -0.5 || u >= cw - 0.5)) first_x = std::min(first_x, px), last_x = px + 1;
        for (int py = y0; py < y1; ++py) {
            const double v = (py + 0.5 - y) / ys + origin_y - t->oy - 0.5;
            if (!(v < -0.5 || v >= ch - 0.5)) first_y = std::min(first_y, py), last_y = py + 1;
        }
        if (first_x >= last_x || first_y >= last_y) return;
        // This is the map from the canvas to the screen run backwards. With a negative scale the
        // coordinates fall from left to right, which is what mirrors the picture.
        auto canvas_x = [&](double sx) { return (sx - x) / xs + origin_x; };
        auto canvas_y = [&](double sy) { return (sy - y) / ys + origin_y; };
        box(first_x, first_y, last_x, last_y, canvas_x(first_x), canvas_y(first_y), canvas_x(last_x), canvas_y(last_y));
        return;
    }
    // With y downward, these signs turn the sprite anticlockwise for a positive angle: at 90
    // degrees a corner 10 to the right of the origin ends up 10 above it.
    const double rad = angle * M_PI / 180.0, cs = std::cos(rad), sn = std::sin(rad);
    const double corners[4][2] = {{t->ox, t->oy}, {t->ox + cw, t->oy}, {t->ox, t->oy + ch}, {t->ox + cw, t->oy + ch}};
    for (int i = 0; i < 4; ++i) {
        const double dx = (corners[i][0] - origin_x) * xs, dy = (corners[i][1] - origin_y) * ys;
        p[i][0] = float(a.x + (x + cs * dx + sn * dy) * s);
        p[i][1] = float(a.y + (y - sn * dx + cs * dy) * s);
        uv_of(corners[i][0], corners[i][1], uv[i]);
    }
    quad(op, p, uv);
}

// Fills the bars around the game with a dimmed reflection of the backdrop. It returns false,
// having added nothing, when none of the first three calls is a full-size opaque stretch or its
// picture can't be had; draw() then clears the framebuffer to black instead.
bool GlCompositor::backdrop_ops(const DrawList& frame, SoftRenderer& art, const Assets& assets, const GameArea& a) {
    // The room's backdrop is the picture stretched over the whole screen at the start
    // of the frame, right after the clear.
    const DrawCommand* backdrop = nullptr;
    for (size_t i = 0; i < frame.size() && i < 3 && !backdrop; ++i) {
        const DrawCommand& c = frame[i];
        if (c.kind == DrawCommand::Kind::Stretched && c.v[0] == 0 && c.v[1] == 0 && c.v[2] == kRoomWidth &&
            c.v[3] == kRoomHeight && c.v[4] == 1)
            backdrop = &c;
    }
    const SpriteInfo* info = backdrop ? assets.get(backdrop->sprite) : nullptr;
    const std::optional<Texture> t = info && info->width > 0 && info->height > 0
                                         ? art_texture(art, backdrop->sprite, backdrop->frame)
                                         : std::nullopt;
    if (!t) return false;
    Op op;
    op.texture = t->id;
    op.swap = t->swap;
    // The bars lie outside the crop, where coordinates pass below 0 or above 1, and only the
    // mirror program folds them back.
    op.mirror = true;
    op.blend_off = true;
    const float tw = float(t->w), th = float(t->h);
    op.clamp[0] = 1.5f / tw;
    op.clamp[1] = 1.5f / th;
    op.clamp[2] = (tw - 1.5f) / tw;
    op.clamp[3] = (th - 1.5f) / th;
    const float dim = float(kBarDim);
    op.mod[0] = op.mod[1] = op.mod[2] = dim;
    op.mod[3] = 1;
    // A framebuffer corner in the crop's own units (0 to 1 across the crop).
    auto crop_u = [&](double dx) {
        // Goes back from a framebuffer column to the backdrop's canvas and then to a share of its
        // crop. A column a quarter of the crop to its left gives -0.25, which the shader folds to
        // 0.25.
        const double canvas = (dx - a.x) / a.scale * art_density_ * info->width / kRoomWidth;
        return float((canvas - t->ox) / t->cw);
    };
    auto crop_v = [&](double dy) {
        const double canvas = (dy - a.y) / a.scale * art_density_ * info->height / kRoomHeight;
        return float((canvas - t->oy) / t->ch);
    };
    // The bars alone: left and right of the game, then above and below it.
    const int l = a.left(), r = a.right(), t_ = a.top(), b = a.bottom();
    // The side bars run the full height and the other two only span the game's width, so the
    // corners are filled once. Bars without any area are skipped below.
    const int bars[4][4] = {{0, 0, l, a.fb_h}, {r, 0, a.fb_w, a.fb_h}, {l, 0, r, t_}, {l, b, r, a.fb_h}};
    for (const auto& bar : bars) {
        if (bar[2] <= bar[0] || bar[3] <= bar[1]) continue;
        const float x0 = float(bar[0]), y0 = float(bar[1]), x1 = float(bar[2]), y1 = float(bar[3]);
        const float p[4][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
        const float uv[4][2] = {{crop_u(x0), crop_v(y0)}, {crop_u(x1), crop_v(y0)}, {crop_u(x0), crop_v(y1)},
                                {crop_u(x1), crop_v(y1)}};
        quad(op, p, uv);
    }
    return true;
}

// Adds the ops for the calls from `from` up to but not including `to`, so a caller can draw the
// start of a list and the rest of it in separate passes. A call with nothing to show adds no op.
void GlCompositor::command_ops(const DrawList& frame, size_t from, size_t to, const FrameRecorder& frames,
                               SoftRenderer& art, const Assets& assets, const GameArea& a) {
    for (size_t i = from; i < to; ++i) {
        const DrawCommand& c = frame[i];
        switch (c.kind) {
        case DrawCommand::Kind::Clear: {
            Op op;
            op.kind = Op::Kind::Clear;
            // For a clear, `mod` holds the colour to clear to, not a tint.
            set_mod(op.mod, make_modulate(c.colour & 0xFFFFFF, c.v[0]));
            ops_.push_back(op);
            break;
        }
        case DrawCommand::Kind::Sprite:
        case DrawCommand::Kind::Stretched: sprite_ops(c, art, assets, a); break;
        case DrawCommand::Kind::Rect:
        case DrawCommand::Kind::Text:
        case DrawCommand::Kind::Surface: {
            Op op;
            op.blend = c.blend;
            double l, t, r, b;
            Texture* tex = nullptr;
            if (c.kind == DrawCommand::Kind::Rect) {
                const Modulate m = make_modulate(c.colour & 0xFFFFFF, c.v[4]);
                if (m.a == 0) break;
                set_mod(op.mod, m);
                const double n = art_density_;
                // The corners may come in either order. They are sorted, rounded to whole art
                // pixels and then cut to the room, and a rectangle left without area adds nothing.
                l = std::lround(std::min(c.v[0], c.v[2]) * n), r = std::lround(std::max(c.v[0], c.v[2]) * n);
                t = std::lround(std::min(c.v[1], c.v[3]) * n), b = std::lround(std::max(c.v[1], c.v[3]) * n);
                l = std::max(l, 0.0), t = std::max(t, 0.0);
                r = std::min(r, kRoomWidth * n), b = std::min(b, kRoomHeight * n);
                if (l >= r || t >= b) break;
                op.texture = white_;
            } else {
                if (c.kind == DrawCommand::Kind::Text) {
                    const Modulate m = make_modulate(c.colour & 0xFFFFFF, c.v[2]);
                    if (m.a == 0) break;
                    set_mod(op.mod, m);
                    // The game's screen has no texture of its own, so a call that lays it leaves
                    // `tex` null and is passed over; draw_image() handles such calls itself.
                    tex = text_texture(art, c.handle, c.text);
                } else if (c.handle != kScreen) {
                    tex = surface_texture(frames, c.handle, c.version);
                }
                if (!tex) break;
                l = std::lround(c.v[0] * art_density_), t = std::lround(c.v[1] * art_density_);
                // The size on screen comes from the scaled copy, while the texture coordinates
                // below use the cached entry's real texel counts.
                const Texture sized = scaled_to_art(*tex);
                r = l + sized.cw, b = t + sized.ch;
                op.texture = tex->id;
                op.swap = tex->swap;
            }
            // The white texture has no border, so a rectangle samples its centre at all four
            // corners. A line of text 30 texels wide sits in a texture of 32, runs from 1/32 to
            // 31/32 and is clamped to 1.5/32 and 30.5/32.
            const float tw = tex ? float(tex->w) : 1, th = tex ? float(tex->h) : 1;
            const float u0 = tex ? 1 / tw : 0.5f, v0 = tex ? 1 / th : 0.5f;
            const float u1 = tex ? (tw - 1) / tw : 0.5f, v1 = tex ? (th - 1) / th : 0.5f;
            const double s = a.scale / art_density_;
            const float dl = float(round_px(a.x + l * s)), dr = float(round_px(a.x + r * s));
            const float dt = float(round_px(a.y + t * s)), db = float(round_px(a.y + b * s));
            op.clamp[0] = u0 + (tex ? 0.5f / tw : 0), op.clamp[1] = v0 + (tex ? 0.5f / th : 0);
            op.clamp[2] = u1 - (tex ? 0.5f / tw : 0), op.clamp[3] = v1 - (tex ? 0.5f / th : 0);
            const float p[4][2] = {{dl, dt}, {dr, dt}, {dl, db}, {dr, db}};
            const float uv[4][2] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
            quad(op, p, uv);
            break;
        }
        }
    }

}

// Uniforms stay with their program, so the size is sent only when the program changes. It must
// therefore hold for the whole pass, and each pass sets current_ to -1 before its first call here.
const GlCompositor::Program& GlCompositor::use_program(int which, int w, int h) {
    const Program& p = programs_[which];
    if (current_ != which) {
        gl_.UseProgram(p.id);
        gl_.Uniform2f(p.u_size, float(w), float(h));
        current_ = which;
    }
    return p;
}

// Plays ops_ into `framebuffer`. Ops from index `game_ops` on are confined to the game's box:
// after two bars it is 2, and 0 confines them all. Passing ops_.size() leaves the scissor off
// throughout.
void GlCompositor::run_ops(const GameArea& a, unsigned framebuffer, size_t game_ops, bool clear_all) {
    gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl_.Viewport(0, 0, a.fb_w, a.fb_h);
    // glClear obeys the scissor box, so the test must be off for the clear to reach the bars as
    // well.
    gl_.Disable(GL_SCISSOR_TEST);
    if (clear_all) {
        gl_.ClearColor(0, 0, 0, 1);
        gl_.Clear(GL_COLOR_BUFFER_BIT);
    }
    current_ = -1;
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindVertexArray(vao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    // All the quads go up in one buffer before the loop, and each op finds its own by `first`.
    gl_.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(float)), vertices_.data(), GL_STREAM_DRAW);
    const int gl_top = a.fb_h - a.bottom();  // GL counts rows from the bottom
    for (size_t i = 0; i < ops_.size(); ++i) {
        if (i == game_ops) {
            gl_.Enable(GL_SCISSOR_TEST);
            gl_.Scissor(a.left(), gl_top, a.right() - a.left(), a.bottom() - a.top());
        }
        const Op& op = ops_[i];
        // A clear recorded by the game comes after the scissor is set, so it leaves the bars as
        // they are.
        if (op.kind == Op::Kind::Clear) {
            gl_.ClearColor(op.mod[0], op.mod[1], op.mod[2], op.mod[3]);
            gl_.Clear(GL_COLOR_BUFFER_BIT);
            continue;
        }
        if (op.blend_off) {
            gl_.Disable(GL_BLEND);
        } else {
            gl_.Enable(GL_BLEND);
            // The source is already multiplied by its alpha and is added whole. Normal blending
            // then keeps the share of the destination that the source leaves uncovered, and Add
            // keeps all of it.
            gl_.BlendFunc(GL_ONE, op.blend == Blend::Add ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        }
        const Program& p = use_program(program_of(op), a.fb_w, a.fb_h);
        gl_.BindTexture(GL_TEXTURE_2D, op.texture);
        gl_.Uniform4f(p.u_mod, op.mod[0], op.mod[1], op.mod[2], op.mod[3]);
        gl_.Uniform4f(p.u_clamp, op.clamp[0], op.clamp[1], op.clamp[2], op.clamp[3]);
        gl_.Uniform1i(p.u_swap, op.swap ? 1 : 0);
        gl_.DrawArrays(GL_TRIANGLE_STRIP, op.first, 4);
    }
    gl_.Disable(GL_SCISSOR_TEST);
}

// Gives a framebuffer of the wanted size, or 0 if GL will not make one. With the size unchanged,
// the earlier one comes back with its old picture and old filter. New storage has undefined
// contents, so the caller has to draw over all of it or clear it.
GLuint GlCompositor::Image::make(const GlApi& gl, int width, int height, GLenum filter) {
    if (fbo && w == width && h == height) return fbo;
    if (!texture) gl.GenTextures(1, &texture);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (!fbo) gl.GenFramebuffers(1, &fbo);
    gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const bool ok = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // A failure leaves a size of 0, so the next call does not take the unfinished image for a
    // ready one and tries again.
    w = ok ? width : 0;
    h = ok ? height : 0;
    return ok ? fbo : 0;
}

void GlCompositor::Image::free(const GlApi& gl) {
    if (texture) gl.DeleteTextures(1, &texture);
    if (fbo) gl.DeleteFramebuffers(1, &fbo);
    // With the ids back at 0, a second free() does nothing and make() can start afresh.
    texture = fbo = 0;
    w = h = 0;
}

void GlCompositor::image_op(const Image& image, const GameArea& a, bool cubic) {
    Op op;
    op.texture = image.texture;
    // The image is a finished picture of the game, so it replaces what lies beneath it instead of
    // being blended.
    op.blend_off = true;
    op.cubic = cubic;
    const float l = float(a.left()), t = float(a.top()), r = float(a.right()), b = float(a.bottom());
    const float p[4][2] = {{l, t}, {r, t}, {l, b}, {r, b}};
    const float uv[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};  // an image's rows go up
    quad(op, p, uv);
}

void GlCompositor::game_ops(FrameRecorder& frames, const Assets& assets, const GameArea& a) {
    const DrawList& frame = frames.last_frame();
    SoftRenderer& art = frames.soft();
    // As in the software, the first calls a frame shares with the frame before it
    // are drawn once into a still image of the game's area, and copied from it on
    // the frames that begin with the same calls: the backdrop, the figure and the
    // veils under a moving control are not drawn again.
    const int gw = a.right() - a.left(), gh = a.bottom() - a.top();
    // The same area moved to the still's own corner, keeping any fraction lost in rounding left()
    // and top(), so edges round as they would on the framebuffer.
    const GameArea inside{gw, gh, a.x - a.left(), a.y - a.top(), a.scale};
    const bool same_place = still_.w == gw && still_.h == gh && still_scale_ == a.scale && still_x_ == inside.x &&
                            still_y_ == inside.y;
    size_t from = 0;
    // The still can stand in only when it matches in size, scale and place and its whole list
    // opens this frame.
    if (same_place && still_list_.size() >= 2 && still_list_.size() <= frame.size() &&
        std::equal(still_list_.begin(), still_list_.end(), frame.begin())) {
        from = still_list_.size();
    } else {
        // If the frame before was A B C D and this one is A B C E, three calls are shared and the
        // still is drawn from A B C. With fewer than two shared there is no still, and the frame
        // is drawn from its first call.
        size_t shared = 0;
        while (shared < frame.size() && shared < previous_.size() && frame[shared] == previous_[shared]) ++shared;
        still_list_.clear();
        if (shared >= 2 && still_.make(gl_, gw, gh, GL_NEAREST)) {
            // The ops so far (the bars) wait while the still is drawn.
            std::vector<Op> waiting;
            std::vector<float> waiting_vertices;
            waiting.swap(ops_);
            waiting_vertices.swap(vertices_);
            // Reset here and read after the still is drawn, the flag speaks for the calls in the
            // still alone.
            softer_ = false;
            command_ops(frame, 0, shared, frames, art, assets, inside);
            run_ops(inside, still_.fbo, 0, true);
            ops_.swap(waiting);
            vertices_.swap(waiting_vertices);
            still_list_.assign(frame.begin(), frame.begin() + std::ptrdiff_t(shared));
            still_scale_ = a.scale, still_x_ = inside.x, still_y_ = inside.y;
            from = shared;
            // A still with softer art in it serves this frame only; the next one
            // draws it again, from the source's art as it becomes ready.
            if (softer_) still_list_.clear();
        }
    }
    previous_ = frame;
    // The still stands for the first `from` calls, so it must be laid down before the others are
    // drawn over it.
    if (from > 0) image_op(still_, a);
    command_ops(frame, from, frame.size(), frames, art, assets, a);
}

// Needs a source_. The loop runs on after a miss, so the source is asked for each sprite of the
// frame that is not empty, not just those up to the first it lacks. Text is not checked.
bool GlCompositor::source_has_all(const DrawList& frame, const SoftRenderer& art) {
    bool all = true;
    for (const DrawCommand& c : frame)
        if ((c.kind == DrawCommand::Kind::Sprite || c.kind == DrawCommand::Kind::Stretched) &&
            !art.frame_empty(c.sprite, c.frame) && !source_->texture(c.sprite, c.frame))
            all = false;
    return all;
}

// Must run before any ops are built, as their coordinates are worked out from these densities. The
// cached textures are dropped together with both LRU structures and the byte count, which have to
// agree with one another.
void GlCompositor::use_art(const SoftRenderer& soft) {
    const int density = source_ ? source_->density() : soft.density();
    if (art_density_ == density && soft_density_ == soft.density()) return;
    // Other art: the textures and the still are of the art before.
    art_density_ = density;
    soft_density_ = soft.density();
    for (auto& [key, t] : textures_) gl_.DeleteTextures(1, &t.id);
    textures_.clear();
    lru_.clear();
    lru_at_.clear();
    texture_bytes_ = 0;
    still_list_.clear();
}

// Redraws a recorded off-screen image at the art's density: 100 x 50 at density 3 comes back as
// 300 x 150 premultiplied pixels. Nothing is returned when the art is no denser than the
// software's, the image has no area, or a framebuffer can't be made.
std::optional<Pixmap> GlCompositor::draw_image(const ImageCalls& image, FrameRecorder& frames, const Assets& assets) {
    use_art(frames.soft());
    const int n = art_density_;
    if (n <= soft_density_ || image.w <= 0 || image.h <= 0) return std::nullopt;
    ++frame_;  // what the image draws stays within the textures' budget meanwhile
    SoftRenderer& art = frames.soft();
    std::vector<Image> screens(image.screens.size());
    Image out;
    std::optional<Pixmap> pixels;
    // The screen's images in it first, each drawn from its calls at the art's density.
    const GameArea screen{kRoomWidth * n, kRoomHeight * n, 0, 0, double(n)};
    bool made = true;
    for (size_t i = 0; i < screens.size() && made; ++i) {
        made = screens[i].make(gl_, screen.fb_w, screen.fb_h, GL_NEAREST) != 0;
        if (!made) break;
        ops_.clear();
        vertices_.clear();
        command_ops(image.screens[i], 0, image.screens[i].size(), frames, art, assets, screen);
        run_ops(screen, screens[i].fbo, ops_.size(), true);
    }
    const GameArea area{image.w * n, image.h * n, 0, 0, double(n)};
    if (made && out.make(gl_, area.fb_w, area.fb_h, GL_NEAREST)) {
        ops_.clear();
        vertices_.clear();
        Op clear;  // a new image is clear
        clear.kind = Op::Kind::Clear;
        // The clear in run_ops() is opaque black, but an image starts fully transparent, so it
        // gets this op and the pass below is told not to clear.
        clear.mod[0] = clear.mod[1] = clear.mod[2] = clear.mod[3] = 0;
        ops_.push_back(clear);
        for (size_t i = 0; i < image.calls.size(); ++i) {
            const DrawCommand& c = image.calls[i];
            if (c.kind != DrawCommand::Kind::Surface) {
                // Calls go one at a time, because those that lay the screen's image are drawn here
                // from `screens`.
                command_ops(image.calls, i, i + 1, frames, art, assets, area);
                continue;
            }
            if (c.frame < 0 || size_t(c.frame) >= screens.size()) continue;
            const Image& from = screens[size_t(c.frame)];
            Op op;
            op.texture = from.texture;
            op.blend = c.blend;
            const float l = float(std::lround(c.v[0] * n)), t = float(std::lround(c.v[1] * n));
            const float r = l + float(from.w), b = t + float(from.h);
            const float p[4][2] = {{l, t}, {r, t}, {l, b}, {r, b}};
            const float uv[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};  // an image's rows go up
            quad(op, p, uv);
        }
        run_ops(area, out.fbo, ops_.size(), false);
        // read() takes its pixels from the bound framebuffer, which is still the one run_ops() has
        // just drawn into.
        pixels = read(0, 0, area.fb_w, area.fb_h, area.fb_h);
    }
    for (Image& s : screens) s.free(gl_);
    out.free(gl_);
    // The ops left over name textures that have just been freed, so they must not reach another
    // pass.
    ops_.clear();
    vertices_.clear();
    return pixels;
}

// Draws the last finished frame into `framebuffer`. It returns false before touching the
// framebuffer when the source allows no softer art and lacks some of the frame's sprites;
// otherwise it returns true.
bool GlCompositor::draw(FrameRecorder& frames, const Assets& assets, const GameArea& a, unsigned framebuffer) {
    const DrawList& frame = frames.last_frame();
    if (source_ && !source_->softer_allowed() && !source_has_all(frame, frames.soft())) return false;
    // The number has to change before any texture is looked up, since the stamp it leaves is what
    // protects this frame's textures from make_room().
    ++frame_;
    use_art(frames.soft());
    ops_.clear();
    vertices_.clear();
    const bool bars = a.left() > 0 || a.top() > 0 || a.right() < a.fb_w || a.bottom() < a.fb_h;
    const bool bars_drawn = bars && backdrop_ops(frame, frames.soft(), assets, a);
    const bool clear_all = bars && !bars_drawn;
    // Drawn larger than its art, the game gains nothing from drawing each layer at
    // the screen's size: it is drawn at the art's own density into an image, and
    // the image is scaled up once. Drawn somewhat smaller than its art (a phone of
    // 2.4 device pixels a CSS pixel and the 3x art), it is drawn so too and the image
    // is scaled down bicubic, which keeps the edges as crisp as the art's own; a
    // linear filter there blurs each edge by most of a pixel (and is what a GPU
    // that is the CPU draws, the passes costing it more than the sharpness is worth).
    const bool smaller = bicubic_ && a.scale < art_density_ && a.scale >= art_density_ * kCubicFrom;
    if (a.scale > art_density_ || smaller) {
        const GameArea art_size{kRoomWidth * art_density_, kRoomHeight * art_density_, 0, 0, double(art_density_)};
        // If the image can't be made, control falls through to drawing straight at the screen's
        // size.
        if (canvas_.make(gl_, art_size.fb_w, art_size.fb_h, GL_LINEAR)) {
            std::vector<Op> bar_ops;
            std::vector<float> bar_vertices;
            // run_ops() plays whatever is in ops_, so the bars are set aside or they would be
            // drawn into the canvas.
            bar_ops.swap(ops_);
            bar_vertices.swap(vertices_);
            game_ops(frames, assets, art_size);
            run_ops(art_size, canvas_.fbo, 0, true);
            ops_.swap(bar_ops);
            vertices_.swap(bar_vertices);
            // Taken after the bars are back and before the image is added, so the scissor starts
            // with the image.
            const size_t first = ops_.size();
            image_op(canvas_, a, smaller);
            run_ops(a, framebuffer, first, clear_all);
            return true;
        }
    }
    const size_t first = ops_.size();
    game_ops(frames, assets, a);
    // A frame that opens with a clear covers the game's box by itself. Any other would show what
    // the framebuffer held before, so everything is cleared, which run_ops() does ahead of the
    // bars.
    const bool covered = !frame.empty() && frame[0].kind == DrawCommand::Kind::Clear;
    run_ops(a, framebuffer, first, clear_all || !covered);
    return true;
}

void GlCompositor::set_overlay(const Pixmap& image, int x, int y) {
    overlay_x_ = x, overlay_y_ = y, overlay_w_ = image.w, overlay_h_ = image.h;
    // An empty image hides the overlay through its zero size, while the texture is kept for the
    // next one.
    if (image.w == 0 || image.h == 0) return;
    overlay_ = upload_texels(image.px.data(), image.w, image.h, image.w, false, overlay_);
}

// Draws onto whichever framebuffer is bound and clears nothing, so it belongs after draw(), which
// leaves its target bound and the scissor off.
void GlCompositor::draw_overlay(int fb_w, int fb_h) {
    if (!overlay_ || overlay_w_ == 0 || overlay_h_ == 0) return;
    vertices_.clear();
    ops_.clear();
    Op op;
    op.texture = overlay_;
    op.swap = true;
    const float l = float(overlay_x_), t = float(overlay_y_), r = l + overlay_w_, b = t + overlay_h_;
    const float p[4][2] = {{l, t}, {r, t}, {l, b}, {r, b}};
    // The overlay was uploaded without a border, so its coordinates run the full 0 to 1.
    const float uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    quad(op, p, uv);
    gl_.Viewport(0, 0, fb_w, fb_h);
    // Forgetting the program makes use_program() send the size again, as the last pass may have
    // had another.
    current_ = -1;
    const Program& prog = use_program(kStraight, fb_w, fb_h);
    gl_.BindVertexArray(vao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl_.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(float)), vertices_.data(), GL_STREAM_DRAW);
    gl_.Enable(GL_BLEND);
    gl_.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindTexture(GL_TEXTURE_2D, overlay_);
    gl_.Uniform4f(prog.u_mod, 1, 1, 1, 1);
    gl_.Uniform4f(prog.u_clamp, 0, 0, 1, 1);
    gl_.Uniform1i(prog.u_swap, 1);
    gl_.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// Reads a box, given from the top left, out of the bound framebuffer. GL counts rows from the
// bottom, so with a height of 100, a box at y 10 and 20 high starts at GL row 70.
Pixmap GlCompositor::read(int x, int y, int w, int h, int fb_h) const {
    Pixmap out(w, h);
    std::vector<std::uint8_t> rgba(size_t(w) * size_t(h) * 4);
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl_.ReadPixels(x, fb_h - y - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    for (int row = 0; row < h; ++row) {
        // The lowest row arrives first, so the picture's top row is the last one read.
        const std::uint8_t* s = rgba.data() + size_t(h - 1 - row) * size_t(w) * 4;
        std::uint32_t* d = out.row(row);
        // Bytes in the order red, green, blue, alpha are packed into ARGB words: 11 22 33 FF in
        // hexadecimal becomes FF112233.
        for (int i = 0; i < w; ++i, s += 4)
            d[i] = (std::uint32_t(s[3]) << 24) | (std::uint32_t(s[0]) << 16) | (std::uint32_t(s[1]) << 8) | s[2];
    }
    return out;
}

}  // namespace sw
