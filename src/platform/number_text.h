// Numbers as the game's files spell them: the shortest text that reads back as
// exactly the same double, plain or scientific, whichever is shorter (the plain one
// on a tie), and the reading of such text. Neither depends on the C locale, so a
// desktop set to write "3,5" still saves "3.5".
#pragma once
#include <string>
#include <string_view>

namespace sw {

// "16777215", "37.25", "1e-07", "-0"; "nan", "inf" and "-inf" for the values that
// are not finite.
std::string format_double(double value);

// The whole of `text` as a decimal number (an optional minus, digits with an optional
// point and exponent); false, leaving `out` alone, for anything else, for text with
// blanks or a plus sign around it, and for a number too large for a double.
bool parse_double(std::string_view text, double& out);

}  // namespace sw
