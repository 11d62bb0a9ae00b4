#include "cli.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <ctime>
#include <limits>

#include "../platform/clock.h"

#ifndef SILKWARD_VERSION
#define SILKWARD_VERSION "unknown"
#endif

namespace sw {

namespace {

// A whole decimal number in [low, high], nothing before or after it.
template <class T> bool whole_number(const std::string& text, T low, T high, T& out) {
    T v{};
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') ++first;
    const auto [ptr, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || ptr != last || first == last || v < low || v > high) return false;
    out = v;
    return true;
}

// A local date and time that names a real moment: 30 February is not one, although
// the calendar arithmetic would roll it over into March.
bool real_local_time(const std::string& text, double& out) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) return false;
    double t = 0;
    if (!parse_local(text.c_str(), t)) return false;
    const std::time_t whole = std::time_t(t);
    std::tm tm{};
    if (!localtime_r(&whole, &tm)) return false;
    if (tm.tm_year + 1900 != y || tm.tm_mon + 1 != mo || tm.tm_mday != d || tm.tm_min != mi || tm.tm_sec != s) return false;
    out = t;
    return true;
}

std::string quoted(const std::string& s) { return "\"" + s.substr(0, 60) + (s.size() > 60 ? "...\"" : "\""); }

}  // namespace

std::string version_text() {
    return std::string("silkward (Silkward Studio) ") + SILKWARD_VERSION + "\n" +
           "art:    " + default_pack_path() + "\n" +
           "sounds: " + default_sounds_dir() + "\n";
}

int parse_command_line(int argc, const char* const* argv, CommandLine& cl, std::string& out, std::string& err) {
    CLI::App app{"Silkward Studio, a dress-up game. Without --headless it plays in a window.", "silkward"};
    app.set_version_flag("--version", [] { return version_text(); }, "print the version and where the art and sounds are");
    app.set_help_flag("-h,--help", "print this help");
    SessionOptions& s = cl.run.session;
    auto text = [&](const char* flag, std::string& into, const char* what) {
        app.add_option_function<std::string>(
               flag,
               [&into, flag](const std::string& v) {
                   if (v.empty()) throw CLI::ValidationError(flag, "needs a value, not an empty one");
                   into = v;
               },
               what)
            ->type_name("PATH");
    };

    app.add_flag("--headless", cl.headless, "run without a window, on a scripted phone");
    app.add_option_function<std::string>(
           "--frames",
           [&cl](const std::string& v) {
               if (!whole_number<long>(v, 0, std::numeric_limits<long>::max(), cl.run.frames))
                   throw CLI::ValidationError("--frames", "wants a whole number of frames, 0 or more, not " + quoted(v));
           },
           "run at least N frames (headless)")
        ->type_name("N");
    text("--data", s.data_dir, "the game's data folder (default: the usual one)");
    text("--pictures", s.pictures_dir, "where /sdcard is kept (default: the pictures folder)");
    app.add_option_function<std::string>(
           "--seed",
           [&s](const std::string& v) {
               if (!whole_number<std::uint64_t>(v, 0, std::numeric_limits<std::uint64_t>::max(), s.seed))
                   throw CLI::ValidationError("--seed", "wants a whole number from 0 to 18446744073709551615, not " +
                                                            quoted(v));
           },
           "seed of the game's randomness (default 1)")
        ->type_name("N");
    app.add_option_function<std::string>(
           "--clock",
           [&s](const std::string& v) {
               if (!real_local_time(v, s.clock))
                   throw CLI::ValidationError("--clock", "wants \"YYYY-MM-DD HH:MM:SS\", not " + quoted(v));
           },
           "a fixed local clock, advancing 1/60 s a frame (headless)")
        ->type_name("'YYYY-MM-DD HH:MM:SS'");
    app.add_option_function<std::string>(
           "--network",
           [&s](const std::string& v) {
               if (v != "on" && v != "off") throw CLI::ValidationError("--network", "wants on or off, not " + quoted(v));
               s.network = v == "on";
           },
           "whether the device is online (headless)")
        ->type_name("on|off");
    app.add_option_function<std::string>(
           "--density",
           [&s](const std::string& v) {
               if (v != "1" && v != "2" && v != "3")
                   throw CLI::ValidationError("--density", "wants 1, 2 or 3, not " + quoted(v));
               s.density = v[0] - '0';
           },
           "device pixels to a logical one in screenshots and saved designs (headless, default 1)")
        ->type_name("1|2|3");
    text("--script", cl.run.script, "input script (headless)");
    text("--shot", cl.run.shot, "PNG of the last frame (headless)");
    text("--dump", cl.run.dump, "JSON state at the end (headless)");
    text("--pack", s.pack_path, "the baked art (default: the installed or built one)");
    text("--sounds", s.sounds_dir, "the folder of sounds (default: the installed or built one)");
    text("--views", cl.views, "write the character's three views for the saved outfit, then stop");
    text("--contact-sheet", cl.contact_sheet, "write every garment frame on the figure in one PNG, then stop");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out = app.help();
        return 0;
    } catch (const CLI::CallForVersion& e) {
        out = e.what();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::string why = e.what();
        // "--frames: 1 required N missing" says little: the flag was given no value.
        if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) && why.find(" missing") != std::string::npos)
            why = why.substr(0, why.find(':')) + " needs a value";
        for (char& c : why)
            if (c == '\n' || c == '\r') c = ' ';
        while (!why.empty() && why.back() == ' ') why.pop_back();
        err = "silkward: " + why + " (silkward --help lists the options)\n";
        return 2;
    }
    return -1;
}

}  // namespace sw
