// Silkward Studio: plays the game in a window, or runs it headless (--headless).
#include <cstdio>
#include <string>

#include "platform/desktop/desktop.h"
#include "runner/cli.h"
#include "runner/headless.h"
#include "runner/session_lock.h"
#include "runner/views.h"
#include "runner/window_loop.h"

int main(int argc, char** argv) {
    sw::CommandLine cl;
    std::string out, err;
    if (const int status = sw::parse_command_line(argc, argv, cl, out, err); status >= 0) {
        std::fputs(out.c_str(), stdout);
        std::fputs(err.c_str(), stderr);
        return status;
    }
    sw::SessionOptions& o = cl.run.session;
    if (o.data_dir.empty()) o.data_dir = sw::DesktopPlatform::default_data_dir();
    if (o.pictures_dir.empty()) o.pictures_dir = sw::DesktopPlatform::default_pictures_dir();
    if (o.pack_path.empty()) o.pack_path = sw::default_pack_path();
    if (o.sounds_dir.empty()) o.sounds_dir = sw::default_sounds_dir();

    // A game without its art or sounds is no game: say what is missing and stop.
    if (std::string why; !sw::check_sounds(o.sounds_dir, why)) {
        std::fprintf(stderr, "silkward: %s; reinstall the game or name the folder with --sounds\n", why.c_str());
        return 1;
    }
    if (!cl.views.empty() || !cl.contact_sheet.empty()) {
        o.require_art = true;
        sw::Session s(o);
        if (!s.art_loaded()) return sw::report_missing_art(o.pack_path);
        s.start();
        bool ok = true;
        if (!cl.views.empty()) ok &= sw::write_views(s, cl.views);
        if (!cl.contact_sheet.empty()) ok &= sw::write_contact_sheet(s, cl.contact_sheet);
        return ok ? 0 : 1;
    }
    // One copy of the game per save: a second one hands over to the first.
    sw::SessionLock::listen_for_requests();
    const sw::SessionLock lock(o.data_dir);
    if (!lock.held()) {
        if (!cl.headless && lock.ask_holder_to_come_forward()) {
            std::fprintf(stderr, "silkward: the game is already open on %s; its window comes to the front\n",
                         o.data_dir.c_str());
            return 0;
        }
        std::fprintf(stderr,
                     "silkward: the game is already running on %s (process %ld); close it or name another folder "
                     "with --data\n",
                     o.data_dir.c_str(), long(lock.holder()));
        return 4;
    }
    if (cl.headless) return sw::run_headless(cl.run);
    return sw::run_window(o);
}
