#include "decimal.h"

#include <locale.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace sw {

namespace {

// printf and strtod follow the locale; within one of these the "C" one stands.
class CLocale {
public:
    CLocale() : old_(uselocale(c_locale())) {}
    ~CLocale() { uselocale(old_); }
    CLocale(const CLocale&) = delete;
    CLocale& operator=(const CLocale&) = delete;

private:
    static locale_t c_locale() {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
        return c;
    }
    locale_t old_;
};

bool digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

bool same_word(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
    return true;
}

// Where the decimal number at the start of `s` ends, or 0 if none starts there.
size_t decimal_end(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && digit(s[i])) ++i;
    const size_t whole = i;
    size_t fraction = 0;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && digit(s[i])) ++i, ++fraction;
    }
    if (whole == 0 && fraction == 0) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t k = i + 1;
        if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
        if (k < s.size() && digit(s[k])) {
            while (k < s.size() && digit(s[k])) ++k;
            i = k;
        }
    }
    return i;
}

}  // namespace

std::string format_double(double value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    if (value == 0) return std::signbit(value) ? "-0" : "0";

    // The fewest significant digits that read back exactly, then the plain and the
    // scientific spelling of them.
    const CLocale c;
    char buf[400];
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
    if (exponent < 0) {
        plain = "0." + std::string(size_t(-exponent - 1), '0') + mantissa;
    } else if (n <= exponent + 1) {
        // A whole number is spelt out exactly, as many digits as it has.
        std::snprintf(buf, sizeof buf, "%.0f", std::fabs(value));
        plain = buf;
    } else {
        plain = mantissa.substr(0, size_t(exponent + 1)) + "." + mantissa.substr(size_t(exponent + 1));
    }
    return (negative ? "-" : "") + (plain.size() <= sci.size() ? plain : sci);
}

bool parse_double(std::string_view text, double& value) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::string_view body = text.substr(negative ? 1 : 0);
    const double sign = negative ? -1.0 : 1.0;
    if (same_word(body, "inf") || same_word(body, "infinity")) {
        value = sign * std::numeric_limits<double>::infinity();
        return true;
    }
    if (body.size() >= 3 && same_word(body.substr(0, 3), "nan")) {
        // "nan" or "nan(" letters, digits and underscores ")".
        std::string_view rest = body.substr(3);
        if (!rest.empty()) {
            if (rest.front() != '(' || rest.back() != ')') return false;
            for (char ch : rest.substr(1, rest.size() - 2))
                if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_') return false;
        }
        value = std::copysign(std::numeric_limits<double>::quiet_NaN(), sign);
        return true;
    }
    if (decimal_end(body) != body.size() || body.empty()) return false;

    // strtod wants the text ended, and would also take hexadecimal: it is handed only
    // the decimal number checked above, on the stack when it is short, as numbers are.
    char buf[64];
    std::string longer;
    const char* number = buf;
    if (text.size() < sizeof buf) {
        std::memcpy(buf, text.data(), text.size());
        buf[text.size()] = '\0';
    } else {
        longer.assign(text);
        number = longer.c_str();
    }
    const CLocale c;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(number, &end);
    if (end != number + text.size()) return false;
    if (errno == ERANGE && (std::isinf(v) || v == 0)) return false;
    value = v;
    return true;
}

}  // namespace sw
