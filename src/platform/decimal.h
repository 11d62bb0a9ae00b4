// Numbers as the save file and the kept reminders spell them, the same on every
// build: the web toolchain's standard library has no double forms of to_chars and
// from_chars, so the game has its own, and they answer as the desktop's library does.
// Neither depends on the locale: the point is always ".".
#pragma once
#include <string>
#include <string_view>

namespace sw {

// The shortest text that reads back as exactly `value`, plain or scientific, whichever
// is shorter, the plain one on a tie: "0.1", "16777215", "1e+05", "-0", "inf", "nan".
std::string format_double(double value);

// Reads a number that is the whole of `text`: an optional minus, then digits with an
// optional point and exponent, or "inf", "infinity", "nan". No blanks, no plus sign,
// no hexadecimal. False, leaving `value` alone, if `text` is no such number or is
// beyond a double's range (too large, or too small to be anything but zero).
bool parse_double(std::string_view text, double& value);

}  // namespace sw
