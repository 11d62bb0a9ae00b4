/*
 * Drives a Session without a window: it loads the art, starts the game, plays the script line by
 * line, runs on to the wanted frame count, then writes the files asked for. Script lines queue
 * input or change the scripted phone, and time passes only when frames are stepped. Malformed
 * lines end the run with status 2, while a shot or dump line that cannot be written is only
 * reported and the script goes on.
 */
#include "headless.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace sw {

namespace {

// Replaces what the file held. A failed open leaves the stream in error, so the write does nothing
// and the result is false.
bool write_file(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return bool(out);
}

}  // namespace

bool read_input_file(const std::string& path, std::size_t limit, std::string& text, std::string& why) {
    // Opened without blocking, so that a pipe with no writer cannot hold the game here.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return why = std::string("cannot be read (") + std::strerror(errno) + ")", false;
    struct stat st {};
    // The check is made on the open descriptor, not the path, so it describes the very file that
    // is read below.
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok) why = std::string("cannot be read (") + std::strerror(errno) + ")";
    else if (S_ISDIR(st.st_mode)) ok = false, why = "is a folder, not a file";
    else if (!S_ISREG(st.st_mode)) ok = false, why = "is not a regular file";
    else if (std::size_t(st.st_size) > limit)
        ok = false, why = "is larger than " + std::to_string(limit / 1024) + " KiB";
    text.clear();
    char buffer[16384];
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false, why = std::string("cannot be read (") + std::strerror(errno) + ")";
        if (n <= 0) break;
        text.append(buffer, std::size_t(n));
        // The size is checked again while reading, since the file may have grown after fstat. On
        // failure `text` may hold part of the file.
        if (text.size() > limit) ok = false, why = "is larger than " + std::to_string(limit / 1024) + " KiB";
    }
    ::close(fd);
    return ok;
}

bool run_script_line(Session& s, const std::string& raw, std::string& error) {
    // Everything from the first # is dropped, in payloads and paths too: "tap 10 20 # shop" runs
    // as "tap 10 20". Without a #, find gives npos and substr keeps the whole line.
    std::string line = raw.substr(0, raw.find('#'));
    std::istringstream in(line);
    std::string cmd;
    if (!(in >> cmd)) return true;  // blank or comment
    double x = 0, y = 0;
    if (cmd == "wait") {
        long n = 0;
        if (!(in >> n) || n < 0) return error = "wait needs a frame count", false;
        s.step(int(n));
    } else if (cmd == "press" || cmd == "move" || cmd == "tap") {
        // These only queue input; a later wait, or the frames run after the script, lets the game
        // see it.
        if (!(in >> x >> y)) return error = cmd + " needs X Y", false;
        if (cmd == "press") s.press(x, y);
        else if (cmd == "move") s.move(x, y);
        else s.tap(x, y);
    } else if (cmd == "release") {
        // Without two readable numbers the release happens where the engine's pointer is.
        if (in >> x >> y) s.release(x, y);
        else s.release();
    } else if (cmd == "back") {
        s.back();
    } else if (cmd == "answer") {
        std::string a;
        in >> a;
        if (a != "yes" && a != "no") return error = "answer needs yes or no", false;
        // scripted() is null when the session runs on another kind of host. An answer nobody asked
        // for is reported but is no script error.
        if (!s.scripted() || !s.scripted()->answer(a == "yes")) std::fprintf(stderr, "answer: no open question\n");
    } else if (cmd == "notify") {
        std::string payload;
        // Takes the rest of the line, inner spaces included, so the payload needs no quotes.
        std::getline(in >> std::ws, payload);
        if (s.scripted()) s.scripted()->notify({{"type", "local"}, {"status", "1"}, {"data", payload}});
    } else if (cmd == "network") {
        std::string a;
        in >> a;
        if (a != "on" && a != "off") return error = "network needs on or off", false;
        if (s.scripted()) s.scripted()->set_network(a == "on");
    } else if (cmd == "shot") {
        std::string path;
        // The path is one word, so it cannot contain spaces.
        if (!(in >> path)) return error = "shot needs a file", false;
        if (!s.shot(path)) std::fprintf(stderr, "shot: cannot write %s\n", path.c_str());
    } else if (cmd == "dump") {
        std::string path;
        if (!(in >> path)) return error = "dump needs a file", false;
        if (!write_file(path, s.dump_json())) std::fprintf(stderr, "dump: cannot write %s\n", path.c_str());
    } else {
        return error = "unknown command: " + cmd, false;
    }
    return true;
}

int report_missing_art(const std::string& pack_path) {
    std::fprintf(stderr, "silkward: the art pack %s is missing or damaged; reinstall the game or name one with --pack\n",
                 pack_path.empty() ? default_pack_path().c_str() : pack_path.c_str());
    return 1;
}

int run_headless(const HeadlessOptions& options) {
    HeadlessOptions o = options;
    // With this set, a Session whose pack failed to load builds no game, so art_loaded() is
    // checked before anything is started.
    o.session.require_art = true;
    Session s(o.session);
    if (!s.art_loaded()) return report_missing_art(o.session.pack_path);
    std::vector<std::pair<SpriteId, int>> first_uses;
    // Set before start() so that drawing from the very beginning is counted.
    if (!o.art_order.empty()) s.renderer().note_first_uses(&first_uses);
    s.start();
    if (!o.script.empty()) {
        std::string text, why;
        if (!read_input_file(o.script, kScriptLimit, text, why)) {
            std::fprintf(stderr, "silkward: --script: %s %s\n", o.script.c_str(), why.c_str());
            return 2;
        }
        std::istringstream in(text);
        std::string line, error;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            if (!run_script_line(s, line, error)) {
                std::fprintf(stderr, "%s:%d: %s\n", o.script.c_str(), number, error.c_str());
                // Earlier lines have already taken effect, but the final shot, dump and art order
                // are not written.
                return 2;
            }
            if (s.engine().ended()) break;
        }
    }
    while (s.engine().frame_count() < o.frames && !s.engine().ended()) s.step();
    // `frames` counts the whole run, script included: if the script leaves the count at 100,
    // --frames 300 adds 200, and --frames 50 adds none.
    if (!o.shot.empty() && !s.shot(o.shot)) {
        std::fprintf(stderr, "silkward: --shot: cannot write %s\n", o.shot.c_str());
        return 1;
    }
    if (!o.dump.empty() && !write_file(o.dump, s.dump_json())) {
        std::fprintf(stderr, "silkward: --dump: cannot write %s\n", o.dump.c_str());
        return 1;
    }
    if (!o.art_order.empty()) {
        // Detaches the list before it is read.
        s.renderer().note_first_uses(nullptr);
        std::string lines;
        for (const auto& [sprite, frame] : first_uses)
            if (const SpriteInfo* info = s.assets().get(sprite)) lines += info->name + " " + std::to_string(frame) + "\n";
        if (!write_file(o.art_order, lines)) {
            std::fprintf(stderr, "silkward: --art-order: cannot write %s\n", o.art_order.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace sw
