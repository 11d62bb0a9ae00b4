#include "number_text.h"

#include <fast_float/fast_float.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace sw {

namespace {

// The digits of `value` to `digits` significant places, correctly rounded, and the
// decimal exponent of the first one.
void round_to(double value, int digits, std::string& mantissa, int& exponent) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, value);
    mantissa.clear();
    const char* p = buf;
    // The decimal point is whatever the locale makes it; only the digits count.
    for (; *p && *p != 'e'; ++p)
        if (std::isdigit(static_cast<unsigned char>(*p))) mantissa += *p;
    exponent = *p == 'e' ? std::atoi(p + 1) : 0;
}

}  // namespace

bool parse_double(std::string_view text, double& out) {
    if (text.empty()) return false;
    const char* first = text.data();
    const char* last = first + text.size();
    // Only the decimal form: fast_float also takes "inf" and "nan".
    const char* body = first + (*first == '-' ? 1 : 0);
    if (body == last || !(std::isdigit(static_cast<unsigned char>(*body)) || *body == '.')) return false;
    double v = 0;
    const auto [ptr, ec] = fast_float::from_chars(first, last, v);
    if (ec != std::errc() || ptr != last || !std::isfinite(v)) return false;
    out = v;
    return true;
}

std::string format_double(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    // The fewest significant digits that read back exactly; 17 always do.
    std::string mantissa;
    int exponent = 0;
    for (int digits = 1; digits <= 17; ++digits) {
        round_to(value, digits, mantissa, exponent);
        std::string text = (value < 0 ? "-" : "") + mantissa.substr(0, 1) + "." + mantissa.substr(1) + "e" +
                           std::to_string(exponent);
        double back = 0;
        if (fast_float::from_chars(text.data(), text.data() + text.size(), back).ec == std::errc() && back == value)
            break;
    }
    while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
    const int n = int(mantissa.size());

    std::string sci = mantissa.substr(0, 1);
    if (n > 1) sci += "." + mantissa.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    sci += e;

    std::string plain;
    if (exponent >= n - 1) {
        // A whole number is spelt out exactly, every digit it has.
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", std::fabs(value));
        plain = whole;
    } else if (exponent >= 0) {
        plain = mantissa.substr(0, size_t(exponent + 1)) + "." + mantissa.substr(size_t(exponent + 1));
    } else {
        plain = "0." + std::string(size_t(-exponent - 1), '0') + mantissa;
    }
    return (value < 0 ? "-" : "") + (plain.size() <= sci.size() ? plain : sci);
}

}  // namespace sw
