// The game's own number text against the standard library's: the same shortest
// spelling for every kind of double, and the same reading.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "platform/number_text.h"

namespace sw::test {
namespace {

// With no format or precision given, to_chars picks the shortest digits that read back as the same
// double. It writes no terminating zero, so the string is built from the range up to ptr.
std::string standard(double v) {
    char buf[400];
    const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
    EXPECT_EQ(ec, std::errc());
    return std::string(buf, ptr);
}

// Doubles of every shape: random bit patterns (subnormals included), whole numbers
// near and past 2^53, short decimals, dates with fractions of a second, colours.
std::vector<double> samples() {
    // 9007199254740993 is 2^53 + 1, which no double holds, so the literal becomes
    // 9007199254740992. 5e-324 is the smallest subnormal.
    std::vector<double> out = {0,     1,     -1,          16777215, 13471287,   37.25,  0.1,   1.0 / 3.0,
                               1e-7,  1e21,  1e22,        1e23,     1200000,    5e-324, 1e300, 1.7976931348623157e308,
                               2.2250738585072014e-308,  9007199254740993.0,  1152921504606846976.0,
                               123456789012345678.0, 0.0001, 0.00001, 1782900000.123456};
    // A fixed seed, so a failing value comes up again on the next run.
    std::mt19937_64 rng(20261225);
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t bits = rng();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        // Infinities and NaNs are dropped because parse_double refuses their spellings, and the
        // round trip would fail on them.
        if (std::isfinite(d)) out.push_back(d);
    }
    std::uniform_int_distribution<long long> whole(-(1LL << 62), 1LL << 62);
    std::uniform_int_distribution<int> small(0, 999999), shift(-12, 12);
    for (int i = 0; i < 50000; ++i) {
        out.push_back(double(whole(rng)));
        // The product is rounded, so short decimals come with near misses: 3 * 0.1 is
        // 0.30000000000000004.
        out.push_back(small(rng) * std::pow(10.0, shift(rng)));
        out.push_back(1.7e9 + small(rng) / 1000.0);
    }
    return out;
}

TEST(NumberText, SpellsEveryDoubleAsTheStandardLibraryDoes) {
    for (double v : samples()) {
        const std::string ours = format_double(v);
        ASSERT_EQ(ours, standard(v)) << "for the bits of " << v;
        // A start value that would show up if parse_double returned true without writing its
        // result.
        double back = -12345;
        ASSERT_TRUE(parse_double(ours, back)) << ours;
        // Bits are compared because == takes 0.0 and -0.0 for equal.
        ASSERT_EQ(std::memcmp(&back, &v, sizeof v), 0) << ours << " reads back as " << back;
    }
    EXPECT_EQ(format_double(-0.0), "-0");
    EXPECT_EQ(format_double(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(format_double(-std::numeric_limits<double>::infinity()), "-inf");
    EXPECT_EQ(format_double(std::nan("")), "nan");
}

TEST(NumberText, ReadsWhatTheStandardLibraryReadsAndNothingMore) {
    struct Case {
        const char* text;
        bool number;
    };
    const Case cases[] = {
        {"5000", true},  {"-12.5", true},   {"1e5", true},    {".5", true},     {"5.", true},    {"1E-3", true},
        {"0001", true},  {"", false},       {"+5", false},    {" 5", false},    {"5 ", false},   {"5x", false},
        {"0x10", false}, {"inf", false},    {"nan", false},   {"-", false},     {"1e999", false}, {"--1", false},
        {"1e", false},   {"1,5", false},
    };
    for (const Case& c : cases) {
        double ours = -777;
        const bool read = parse_double(c.text, ours);
        EXPECT_EQ(read, c.number) << '"' << c.text << '"';
        // Refused texts stop here: from_chars itself would accept "inf" and "nan", so the two
        // readers agree only on accepted ones.
        if (!read) {
            EXPECT_EQ(ours, -777) << "a refused text leaves the value alone: " << c.text;
            continue;
        }
        double theirs = 0;
        const char* end = c.text + std::strlen(c.text);
        const auto r = std::from_chars(c.text, end, theirs);
        // from_chars succeeds on a good prefix, reading 5 from "5x", so the end pointer must be
        // checked too.
        EXPECT_TRUE(r.ec == std::errc() && r.ptr == end) << c.text;
        EXPECT_EQ(ours, theirs) << c.text;
    }
}

}  // namespace
}  // namespace sw::test
