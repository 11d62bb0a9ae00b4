// The headless runner: runs the game with no window from a fresh or given data
// folder, with a fixed clock and seed, follows an input script and writes
// screenshots and state dumps.
#pragma once
#include <cstddef>
#include <string>

#include "session.h"

namespace sw {

struct HeadlessOptions {
    SessionOptions session;
    long frames = 0;          // run at least this many frames in all
    std::string script;       // path of an input script, or empty
    std::string shot;         // PNG of the last frame
    std::string dump;         // JSON state at the end
    std::string art_order;    // the art's frames in the order the run first needed them
};

// The largest input script the runner reads; real ones are a few kilobytes.
inline constexpr std::size_t kScriptLimit = 1 << 20;

// Reads a whole input file of at most `limit` bytes, and only a regular file: a
// device, a pipe or a folder never reaches the reader, where it could block or never
// end. False with the reason ("is not a regular file", ...) in `why`.
bool read_input_file(const std::string& path, std::size_t limit, std::string& text, std::string& why);

// Runs one script command on a session; false with a message if it is not one.
bool run_script_line(Session& s, const std::string& line, std::string& error);
// Runs the game headless; 0, 1 when the art is missing or a file cannot be written,
// 2 for a bad script.
int run_headless(const HeadlessOptions& options);
// Says, in one line on standard error, that the art pack cannot be used; returns 1.
int report_missing_art(const std::string& pack_path);

}  // namespace sw
