// The game's own spelling of numbers, held against the standard library's to_chars
// and from_chars on this build, which the web build's library lacks: every answer
// must be the same, so a save file reads and writes alike on both.
#include <gtest/gtest.h>

#include <locale.h>
#include <unistd.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/decimal.h"

namespace sw::test {
namespace {

std::string standard_spelling(double v) {
    char buf[400];
    const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, ptr) : "(too long)";
}

// Whether the standard reads all of `text` as a number, and which.
bool standard_reading(const std::string& text, double& v) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && ptr == text.data() + text.size();
}

void expect_same_reading(const std::string& text) {
    double ours = 12345, theirs = 12345;
    const bool ours_ok = parse_double(text, ours), theirs_ok = standard_reading(text, theirs);
    ASSERT_EQ(ours_ok, theirs_ok) << '"' << text << '"';
    if (!ours_ok) {
        EXPECT_EQ(ours, 12345) << '"' << text << "\" left the value alone";
        return;
    }
    if (std::isnan(theirs)) {
        EXPECT_TRUE(std::isnan(ours)) << '"' << text << '"';
        EXPECT_EQ(std::signbit(ours), std::signbit(theirs)) << '"' << text << '"';
    } else {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(ours), std::bit_cast<std::uint64_t>(theirs)) << '"' << text << '"';
    }
}

TEST(Decimal, SpellsEveryNumberAsTheStandardLibraryDoes) {
    const double edges[] = {0.0, -0.0, 1, -1, 0.1, 1.0 / 3, 0.5, 100000, 123456, 1e15, 1e16, 1e21, 1e22,
                            123456789012345678901.0, 1e-5, 1e-4, 123.456, -2.5e-7, 16777215, 13471287,
                            4210752, 1797, 1.5e300, std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
                            std::numeric_limits<double>::epsilon(), std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                            -std::numeric_limits<double>::quiet_NaN()};
    for (double v : edges) EXPECT_EQ(format_double(v), standard_spelling(v)) << v;

    // Any bit pattern at all, and the kinds of number a save file holds: counts,
    // colours, money, times of day in seconds, fractions of a fade.
    std::mt19937_64 random(20261225);
    for (int i = 0; i < 20000; ++i) {
        const double any = std::bit_cast<double>(random());
        ASSERT_EQ(format_double(any), standard_spelling(any)) << std::hexfloat << any;
        const double kept = double(std::int64_t(random() % 2000000000) - 1000000000) / double(1 << (i % 12));
        ASSERT_EQ(format_double(kept), standard_spelling(kept)) << std::hexfloat << kept;
    }
}

TEST(Decimal, ReadsExactlyWhatTheStandardLibraryReads) {
    const char* texts[] = {"0", "-0", "5000", "0.05", "1.", ".5", "-.5", "1e5", "1E5", "1e+05", "1e-05",
                           "00012", "1.5e3x", "1e", "1e+", "1e-", "e5", ".", "-", "", " 1", "1 ", "+1",
                           "--1", "0x10", "0x1p3", "1e400", "-1e400", "1e-400", "1e-310", "2.2250738585072011e-308",
                           "inf", "-inf", "INF", "infinity", "Infinity", "infin", "nan", "-nan", "NaN",
                           "nan(123)", "nan(abc_1)", "nan(", "nan()", "nan(1 2)", "nanx",
                           "179769313486231570000000000000000000000000000000000000000000000000000000000000000000000"
                           "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                           "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                           "00000000000000000000000000000000000000000000000000000000000000000"};
    for (const char* t : texts) expect_same_reading(t);

    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        const double any = std::bit_cast<double>(random());
        expect_same_reading(format_double(any));
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*e", int(random() % 20), any);
        expect_same_reading(buf);
    }
}

// A German locale, built for the test in a folder of its own: its decimal point is a
// comma, under which the C library writes and reads "0,5".
TEST(Decimal, ThePointIsAPointUnderALocaleWithADecimalComma) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("silkward-locale-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string made = "localedef -i de_DE -f UTF-8 " + (dir / "de_DE.UTF-8").string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(made.c_str()), 0) << made;
    setenv("LOCPATH", dir.c_str(), 1);
    const locale_t comma = newlocale(LC_ALL_MASK, "de_DE.UTF-8", locale_t(0));
    unsetenv("LOCPATH");
    std::filesystem::remove_all(dir);
    ASSERT_NE(comma, locale_t(0));

    const locale_t before = uselocale(comma);
    char c_library[16];
    std::snprintf(c_library, sizeof c_library, "%.1f", 0.5);
    double v = 0;
    const bool read = parse_double("0.5", v);
    const std::string written = format_double(0.25);
    uselocale(before);
    freelocale(comma);
    ASSERT_STREQ(c_library, "0,5") << "the locale has a decimal comma";
    EXPECT_TRUE(read);
    EXPECT_EQ(v, 0.5);
    EXPECT_EQ(written, "0.25");
}

}  // namespace
}  // namespace sw::test
