#include "charconv_double.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace std {

to_chars_result to_chars(char* first, char* last, double value) {
    std::string out;
    if (std::isnan(value)) {
        out = std::signbit(value) ? "-nan" : "nan";
    } else if (std::isinf(value)) {
        out = value < 0 ? "-inf" : "inf";
    } else if (value == 0) {
        out = std::signbit(value) ? "-0" : "0";
    } else {
        // The fewest significant digits that read back exactly, then the plain and the
        // scientific spelling of them; the shorter wins, the plain one on a tie.
        char buf[64];
        int digits = 1;
        for (; digits < 17; ++digits) {
            std::snprintf(buf, sizeof buf, "%.*e", digits - 1, value);
            if (std::strtod(buf, nullptr) == value) break;
        }
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, value);
        const bool negative = buf[0] == '-';
        std::string mantissa;
        const char* p = buf + (negative ? 1 : 0);
        for (; *p && *p != 'e'; ++p)
            if (*p != '.') mantissa += *p;
        const int exponent = std::atoi(p + 1);
        while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
        const int n = int(mantissa.size());

        std::string sci = mantissa.substr(0, 1);
        if (n > 1) sci += "." + mantissa.substr(1);
        char e[16];
        std::snprintf(e, sizeof e, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        sci += e;

        std::string plain;
        if (exponent >= 0) {
            if (n <= exponent + 1) {
                // A whole number is spelt out exactly, as many digits as it has.
                std::snprintf(buf, sizeof buf, "%.0f", std::fabs(value));
                plain = buf;
            }
            else plain = mantissa.substr(0, size_t(exponent + 1)) + "." + mantissa.substr(size_t(exponent + 1));
        } else {
            plain = "0." + std::string(size_t(-exponent - 1), '0') + mantissa;
        }
        out = (negative ? "-" : "") + (plain.size() <= sci.size() ? plain : sci);
    }
    if (out.size() > size_t(last - first)) return {last, errc::value_too_large};
    std::memcpy(first, out.data(), out.size());
    return {first + out.size(), errc()};
}

from_chars_result from_chars(const char* first, const char* last, double& value) {
    // The general format: an optional minus, digits with an optional point and exponent,
    // or inf / nan. No blanks, no plus sign, no hexadecimal.
    const std::string text(first, last);
    const char* s = text.c_str();
    const char* body = s + (*s == '-' ? 1 : 0);
    const bool numeric = std::isdigit(static_cast<unsigned char>(*body)) ||
                         (*body == '.' && std::isdigit(static_cast<unsigned char>(body[1])));
    const bool word = strncasecmp(body, "inf", 3) == 0 || strncasecmp(body, "nan", 3) == 0;
    if (!numeric && !word) return {first, errc::invalid_argument};
    size_t len = text.size();
    if (numeric) {
        // strtod would also take a hexadecimal number; stop where the decimal one ends.
        len = size_t(body - s);
        while (std::isdigit(static_cast<unsigned char>(s[len]))) ++len;
        if (s[len] == '.') {
            ++len;
            while (std::isdigit(static_cast<unsigned char>(s[len]))) ++len;
        }
        if (s[len] == 'e' || s[len] == 'E') {
            size_t k = len + 1;
            if (s[k] == '+' || s[k] == '-') ++k;
            if (std::isdigit(static_cast<unsigned char>(s[k]))) {
                while (std::isdigit(static_cast<unsigned char>(s[k]))) ++k;
                len = k;
            }
        }
    }
    const std::string number = text.substr(0, len);
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(number.c_str(), &end);
    if (end == number.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - number.c_str());
    if (errno == ERANGE && (std::isinf(v) || v == 0)) return {stop, errc::result_out_of_range};
    value = v;
    return {stop, errc()};
}

}  // namespace std
