/*
 * Gives the tests one shared, hidden-window GL context, an off-screen target to draw into, and a
 * pixel comparison of two images. The first call to get runs open, which tries the X display in
 * the environment, then starts an Xvfb if that fails, and finally asks SDL for a context. The
 * outcome, good or bad, is kept in statics for the rest of the process. The destructor undoes the
 * steps in reverse, ending with the Xvfb.
 */
#include "gl_support.h"

#include <SDL.h>
#include <signal.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

extern char** environ;

namespace sw::test {

namespace {

// On success SDL's video subsystem stays running, and open goes on to create its window in it.
bool x_answers() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    return true;
}

// Starts an Xvfb of this test's own; it picks a free display itself and says which
// when it is ready, so tests starting at once never share one. Its pid, or 0.
int start_xvfb() {
    int fds[2];
    if (pipe(fds) != 0) return 0;
    const std::string fd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", nullptr};
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, an Xvfb that exits early gives end of file at once;
    // otherwise the read loop would sit out its ten-second poll.
    close(fds[1]);
    std::string number;
    for (pollfd p{fds[0], POLLIN, 0}; spawned == 0 && poll(&p, 1, 10000) > 0;) {
        char c = 0;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (spawned != 0) return 0;
    // No display number came, so the child is stopped and reaped here, as the caller gets no pid
    // to do it with.
    if (number.empty()) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return 0;
    }
    // Reading "99" and a newline gives ":99", replacing any old DISPLAY so that the next SDL start
    // finds this server.
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return pid;
}

}  // namespace

GlContext* GlContext::get(std::string& why) {
    static std::unique_ptr<GlContext> made;
    static std::string failed;
    // A failure is remembered too: later calls return null with the same reason and do not wait
    // for Xvfb again.
    if (!made && failed.empty()) {
        made.reset(new GlContext());
        if (!made->open(failed)) made.reset();
    }
    why = failed;
    return made.get();
}

bool GlContext::open(std::string& why) {
    // The final 0 keeps a value already set in the environment.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    const char* display = std::getenv("DISPLAY");
    if (!(display && *display) || !x_answers()) {
        if (display && *display) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        xvfb_pid_ = start_xvfb();
        if (!xvfb_pid_) return why = "no X server answers and Xvfb cannot be started", false;
        if (!x_answers()) return why = std::string("the X server does not answer: ") + SDL_GetError(), false;
    }
    // OpenGL ES 3.0 is tried first, then desktop core 3.3; the first context created is used.
    for (bool es : {true, false}) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
        if (!window_) window_ = SDL_CreateWindow("gl test", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window_) return why = std::string("no GL window: ") + SDL_GetError(), false;
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) continue;
        const char* missing = nullptr;
        gl_.es = es;
        if (!gl_.load(SDL_GL_GetProcAddress, missing)) return why = std::string("no ") + missing, false;
        renderer_ = reinterpret_cast<const char*>(gl_.GetString(GL_RENDERER));
        return true;
    }
    return why = std::string("no OpenGL ES 3 or 3.3 context: ") + SDL_GetError(), false;
}

GlContext::~GlContext() {
    // GL objects go while their context still exists, and the X server stops only after SDL has
    // let go of it.
    if (fbo_) gl_.DeleteFramebuffers(1, &fbo_);
    if (colour_) gl_.DeleteTextures(1, &colour_);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (xvfb_pid_) {
        kill(xvfb_pid_, SIGTERM);
        waitpid(xvfb_pid_, nullptr, 0);
    }
}

unsigned GlContext::framebuffer(int w, int h) {
    if (fbo_ && (w != w_ || h != h_)) {
        gl_.DeleteFramebuffers(1, &fbo_);
        gl_.DeleteTextures(1, &colour_);
        fbo_ = colour_ = 0;
    }
    if (!fbo_) {
        gl_.GenTextures(1, &colour_);
        gl_.BindTexture(GL_TEXTURE_2D, colour_);
        gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl_.GenFramebuffers(1, &fbo_);
        gl_.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
        gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
        w_ = w, h_ = h;
    }
    // Bound even when reused, since other code may have bound another framebuffer since.
    gl_.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return fbo_;
}

ImageDiff compare(const Pixmap& a, const Pixmap& b, int tolerance) {
    ImageDiff d;
    for (int y = 0; y < a.h && y < b.h; ++y)
        for (int x = 0; x < a.w && x < b.w; ++x) {
            const std::uint32_t p = a.row(y)[x], q = b.row(y)[x];
            int worst = 0;
            // Channels 10 and 14 differ by 4, so with a tolerance of 3 the pixel counts; with 4 it
            // does not.
            for (int sh = 0; sh < 32; sh += 8) worst = std::max(worst, std::abs(int((p >> sh) & 255) - int((q >> sh) & 255)));
            d.max = std::max(d.max, worst);
            if (worst > tolerance) {
                if (d.over == 0) d.first_x = x, d.first_y = y;
                ++d.over;
            }
        }
    return d;
}

}  // namespace sw::test
