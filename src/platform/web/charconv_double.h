// The standard library that ships with the web toolchain has std::to_chars and
// std::from_chars for integers only. The save file and the reminders are written and
// read with the double forms, so the web build brings them in (this header is
// included ahead of every source of the web build) with the same results as the
// desktop's library: the shortest text that reads back as the same number, plain or
// scientific, whichever is shorter.
#pragma once
#include <charconv>
#include <system_error>

namespace std {
to_chars_result to_chars(char* first, char* last, double value);
from_chars_result from_chars(const char* first, const char* last, double& value);
}  // namespace std
