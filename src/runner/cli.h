// The game's command line: what to run (the window, a headless run, the character's
// views) and with what. A bad flag or value is one line of explanation and exit
// status 2, never a guess.
#pragma once
#include <string>

#include "headless.h"

namespace sw {

struct CommandLine {
    HeadlessOptions run;       // the session's folders and seed, and what a headless run does
    bool headless = false;
    std::string views;         // write the character's three views here, then stop
    std::string contact_sheet; // write every garment frame in one PNG, then stop
};

// Reads the arguments into `cl`. Returns -1 when the game should go on; otherwise
// the status to exit with, and what to print: `out` for --help and --version (status
// 0), `err` for a mistake (status 2; one line, ending in a newline).
int parse_command_line(int argc, const char* const* argv, CommandLine& cl, std::string& out, std::string& err);

// The program's name and version, and where it finds its art and sounds.
std::string version_text();

}  // namespace sw
