#include "cli.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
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

namespace fs = std::filesystem;

// The longest headless run: over six months of the game's time at 60 frames a second
// (tests run a copy "for ever" with a hundred million frames and stop it).
constexpr long kMostFrames = 1'000'000'000;
// The art pack is read whole; the real one is a few megabytes.
constexpr std::uintmax_t kPackLimit = std::uintmax_t(1) << 30;

// Each check says what is wrong with a path, or "" when it can be used as that flag wants.

// A folder the game reads from: it must be there.
std::string existing_folder(const std::string& path) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (!fs::exists(st)) return quoted(path) + " does not exist";
    if (!fs::is_directory(st)) return quoted(path) + " is not a folder";
    return "";
}

// A folder the game makes when it is missing: if it is there it must be a folder, and
// the nearest part of it that is there must be a folder too.
std::string folder_to_make(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::absolute(path, ec);
    if (ec) return quoted(path) + ": " + ec.message();
    if (fs::exists(p, ec) && !fs::is_directory(p, ec)) return quoted(path) + " is not a folder";
    while (!fs::exists(p, ec) && p.has_relative_path()) p = p.parent_path();
    if (!fs::is_directory(p, ec)) return quoted(path) + " cannot be made: " + quoted(p.string()) + " is not a folder";
    return "";
}

// A file the game writes: not a folder, and in a folder that is there.
std::string file_to_write(const std::string& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return quoted(path) + " is a folder, not a file";
    const fs::path parent = fs::path(path).parent_path();
    const fs::path folder = parent.empty() ? fs::path(".") : parent;
    if (!fs::is_directory(folder, ec)) return quoted(path) + " cannot be written: " + quoted(folder.string()) + " is not a folder";
    return "";
}

// A file the game reads: a regular file of at most `limit` bytes.
std::string file_to_read(const std::string& path, std::uintmax_t limit) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (!fs::exists(st)) return quoted(path) + " does not exist";
    if (fs::is_directory(st)) return quoted(path) + " is a folder, not a file";
    if (!fs::is_regular_file(st)) return quoted(path) + " is not a regular file";
    if (fs::file_size(path, ec) > limit) return quoted(path) + " is larger than " + std::to_string(limit >> 20) + " MiB";
    return "";
}

std::string script_to_read(const std::string& path) {
    std::string text, why;
    return read_input_file(path, kScriptLimit, text, why) ? "" : quoted(path) + " " + why;
}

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
    // A path option: never empty, and checked by `check` before the game uses it.
    auto path = [&](const char* flag, std::string& into, const char* what, std::function<std::string(const std::string&)> check) {
        app.add_option_function<std::string>(
               flag,
               [&into, flag, check](const std::string& v) {
                   if (v.empty()) throw CLI::ValidationError(flag, "needs a value, not an empty one");
                   if (const std::string why = check(v); !why.empty()) throw CLI::ValidationError(flag, why);
                   into = v;
               },
               what)
            ->type_name("PATH");
    };
    auto reading = [](std::uintmax_t limit) { return [limit](const std::string& p) { return file_to_read(p, limit); }; };

    app.add_flag("--headless", cl.headless, "run without a window, on a scripted phone");
    app.add_flag("--verbose", s.verbose, "print the debug log's lines too (they go to debug.log in the data folder)");
    app.add_option_function<std::string>(
           "--frames",
           [&cl](const std::string& v) {
               if (!whole_number<long>(v, 0, kMostFrames, cl.run.frames))
                   throw CLI::ValidationError("--frames", "wants a whole number of frames from 0 to " +
                                                              std::to_string(kMostFrames) + ", not " + quoted(v));
           },
           "run at least N frames (headless)")
        ->type_name("N");
    path("--data", s.data_dir, "the game's data folder (default: the usual one)", folder_to_make);
    path("--pictures", s.pictures_dir, "where /sdcard is kept (default: the pictures folder)", folder_to_make);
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
    path("--script", cl.run.script, "input script (headless)", script_to_read);
    path("--shot", cl.run.shot, "PNG of the last frame (headless)", file_to_write);
    path("--dump", cl.run.dump, "JSON state at the end (headless)", file_to_write);
    path("--art-order", cl.run.art_order, "the art's frames in the order first drawn, one \"sprite frame\" a line (headless)",
         file_to_write);
    path("--pack", s.pack_path, "the baked art (default: the installed or built one)", reading(kPackLimit));
    path("--sounds", s.sounds_dir, "the folder of sounds (default: the installed or built one)", existing_folder);
    path("--views", cl.views, "write the character's three views for the saved outfit, then stop", folder_to_make);
    path("--contact-sheet", cl.contact_sheet, "write every garment frame on the figure in one PNG, then stop",
         file_to_write);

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
