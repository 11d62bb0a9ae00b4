// A GL context for the GPU compositor's tests: on the X display the tests run
// under, or on an Xvfb of their own when there is none, with Mesa's software
// rasteriser; and an off-screen framebuffer of a given size to draw into.
#pragma once
#include <memory>
#include <string>

#include "platform/gpu/gl_api.h"
#include "platform/render/pixmap.h"

struct SDL_Window;

namespace sw::test {

class GlContext {
public:
    // The one context of the test program, made on first use; null with `why` set
    // when no X server can be reached or started, or it gives no OpenGL ES 3 or 3.3.
    static GlContext* get(std::string& why);
    ~GlContext();

    const GlApi& gl() const { return gl_; }
    const std::string& renderer() const { return renderer_; }
    // Binds an off-screen framebuffer of w x h (made anew when the size changes).
    unsigned framebuffer(int w, int h);

private:
    GlContext() = default;
    bool open(std::string& why);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    GlApi gl_;
    std::string renderer_;
    unsigned fbo_ = 0, colour_ = 0;
    int w_ = 0, h_ = 0;
    int xvfb_pid_ = 0;
};

// The largest difference of any channel between two images of the same size, and
// how many pixels differ by more than `tolerance` in some channel.
struct ImageDiff {
    int max = 0;
    long over = 0;
    int first_x = -1, first_y = -1;
};
ImageDiff compare(const Pixmap& a, const Pixmap& b, int tolerance);

}  // namespace sw::test
