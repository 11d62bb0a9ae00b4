// Silkward Studio: plays the game in a window, or runs it headless (--headless).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/clock.h"
#include "platform/desktop/desktop.h"
#include "runner/headless.h"
#include "runner/views.h"
#include "runner/window_loop.h"

namespace {

void usage() {
    std::puts(
        "usage: silkward [--headless] [options]\n"
        "  --headless            run without a window\n"
        "  --frames N            run at least N frames (headless)\n"
        "  --data DIR            the game's data folder (default: the usual one)\n"
        "  --pictures DIR        where /sdcard is kept (default: the pictures folder)\n"
        "  --seed N              seed of the game's randomness (default 1)\n"
        "  --clock 'YYYY-MM-DD HH:MM:SS'  a fixed local clock, advancing 1/60 s a frame (headless)\n"
        "  --network on|off      whether the device is online (headless)\n"
        "  --script FILE         input script (headless)\n"
        "  --shot FILE           PNG of the last frame (headless)\n"
        "  --dump FILE           JSON state at the end (headless)\n"
        "  --pack FILE           the baked art (default: next to the build)\n"
        "  --views DIR           write the character's three views for the saved outfit, then stop\n"
        "  --contact-sheet FILE  write every garment frame on the figure in one PNG, then stop");
}

}  // namespace

int main(int argc, char** argv) {
    sw::HeadlessOptions h;
    bool headless = false;
    std::string views, sheet;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--headless") headless = true;
        else if (a == "--frames") h.frames = std::strtol(value().c_str(), nullptr, 10);
        else if (a == "--data") h.session.data_dir = value();
        else if (a == "--pictures") h.session.pictures_dir = value();
        else if (a == "--seed") h.session.seed = std::strtoull(value().c_str(), nullptr, 10);
        else if (a == "--clock") {
            const std::string c = value();
            if (!sw::parse_local(c.c_str(), h.session.clock)) {
                std::fprintf(stderr, "--clock wants \"YYYY-MM-DD HH:MM:SS\", not %s\n", c.c_str());
                return 2;
            }
        } else if (a == "--network") {
            const std::string n = value();
            if (n != "on" && n != "off") {
                std::fprintf(stderr, "--network wants on or off\n");
                return 2;
            }
            h.session.network = n == "on";
        } else if (a == "--script") h.script = value();
        else if (a == "--shot") h.shot = value();
        else if (a == "--dump") h.dump = value();
        else if (a == "--pack") h.session.pack_path = value();
        else if (a == "--views") views = value();
        else if (a == "--contact-sheet") sheet = value();
        else if (a == "--help" || a == "-h") {
            usage();
            return 0;
        } else {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            usage();
            return 2;
        }
    }
    if (h.session.data_dir.empty()) h.session.data_dir = sw::DesktopPlatform::default_data_dir();
    if (h.session.pictures_dir.empty()) h.session.pictures_dir = sw::DesktopPlatform::default_pictures_dir();
    if (!views.empty() || !sheet.empty()) {
        sw::Session s(h.session);
        s.start();
        bool ok = true;
        if (!views.empty()) ok &= sw::write_views(s, views);
        if (!sheet.empty()) ok &= sw::write_contact_sheet(s, sheet);
        return ok ? 0 : 1;
    }
    if (headless) return sw::run_headless(h);
    const int rc = sw::run_window(h.session);
    if (rc == 3)
        std::fprintf(stderr,
                     "No display to open a window on; run it headless instead: silkward --headless --frames 600 "
                     "--shot shot.png\n");
    return rc;
}
