#include "headless.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace sw {

namespace {

bool write_file(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return bool(out);
}

}  // namespace

bool run_script_line(Session& s, const std::string& raw, std::string& error) {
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
        if (!(in >> x >> y)) return error = cmd + " needs X Y", false;
        if (cmd == "press") s.press(x, y);
        else if (cmd == "move") s.move(x, y);
        else s.tap(x, y);
    } else if (cmd == "release") {
        if (in >> x >> y) s.release(x, y);
        else s.release();
    } else if (cmd == "back") {
        s.back();
    } else if (cmd == "answer") {
        std::string a;
        in >> a;
        if (a != "yes" && a != "no") return error = "answer needs yes or no", false;
        if (!s.scripted() || !s.scripted()->answer(a == "yes")) std::fprintf(stderr, "answer: no open question\n");
    } else if (cmd == "notify") {
        std::string payload;
        std::getline(in >> std::ws, payload);
        if (s.scripted()) s.scripted()->notify({{"type", "local"}, {"status", "1"}, {"data", payload}});
    } else if (cmd == "network") {
        std::string a;
        in >> a;
        if (a != "on" && a != "off") return error = "network needs on or off", false;
        if (s.scripted()) s.scripted()->set_network(a == "on");
    } else if (cmd == "shot") {
        std::string path;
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
    o.session.require_art = true;
    Session s(o.session);
    if (!s.art_loaded()) return report_missing_art(o.session.pack_path);
    s.start();
    if (!o.script.empty()) {
        std::ifstream in(o.script);
        if (!in) {
            std::fprintf(stderr, "cannot read script %s\n", o.script.c_str());
            return 2;
        }
        std::string line, error;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            if (!run_script_line(s, line, error)) {
                std::fprintf(stderr, "%s:%d: %s\n", o.script.c_str(), number, error.c_str());
                return 2;
            }
            if (s.engine().ended()) break;
        }
    }
    while (s.engine().frame_count() < o.frames && !s.engine().ended()) s.step();
    if (!o.shot.empty() && !s.shot(o.shot)) {
        std::fprintf(stderr, "cannot write %s\n", o.shot.c_str());
        return 1;
    }
    if (!o.dump.empty() && !write_file(o.dump, s.dump_json())) {
        std::fprintf(stderr, "cannot write %s\n", o.dump.c_str());
        return 1;
    }
    return 0;
}

}  // namespace sw
