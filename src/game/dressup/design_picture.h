// The pictures of a design: where saved designs go and what they are named, and
// the screen written to a PNG file on its own or on the SD card under a free name.
#pragma once
#include <string>

namespace sw {

class Game;

// Where saved designs go, and the name a save at the current moment gets.
constexpr const char* kScreenshotFolder = "/sdcard/tallowfynch/SilkwardStudio";
std::string design_file_name(double now);
// The n-th picture saved under one name: the name itself, then "-2", "-3" … before ".png".
std::string numbered_design_name(const std::string& name, int n);
// More saves than this within one second are refused rather than numbered on.
constexpr int kMaxDesignsPerSecond = 1000;

// The screen image of the last drawn frame over opaque black, written as a PNG.
bool capture(Game& g, const std::string& path);
// Stores the screen on the SD card under the first free numbering of `name`;
// the name it got there, or "" if no picture was stored.
std::string store_design(Game& g, const std::string& name);

}  // namespace sw
