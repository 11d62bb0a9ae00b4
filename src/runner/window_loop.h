// Plays the game in a desktop window at 60 game frames a second.
#pragma once
#include "session.h"

namespace sw {

// Returns the process exit code; 3 when no window can be opened.
int run_window(const SessionOptions& options);

}  // namespace sw
