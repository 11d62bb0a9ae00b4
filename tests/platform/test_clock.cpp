// Calendar arithmetic on the platform clock's local date-times.
#include "platform/clock.h"
#include "support/harness.h"

namespace sw::test {
namespace {

// Checks that add_day keeps the time of day while moving to the next date, even across a year's
// end, that calendar_day stays the same from midnight to 23:59:59 and grows at the next midnight,
// and that parse_local agrees with make_local but refuses month 13 and plain words.
TEST(Dates, NextDayKeepsTheTimeAndDaysCompareByLocalCalendar) {
    const double t = make_local(2026, 3, 5, 21, 30, 15);
    const LocalTime n = local_time(add_day(t));
    EXPECT_EQ(n.year, 2026);
    EXPECT_EQ(n.month, 3);
    EXPECT_EQ(n.day, 6);
    EXPECT_EQ(n.hour, 21);
    EXPECT_EQ(n.minute, 30);
    EXPECT_EQ(n.second, 15);
    const LocalTime end = local_time(add_day(make_local(2026, 12, 31, 8, 0, 0)));
    // Packs the date into one number, so year, month and day must all roll over together.
    EXPECT_EQ(end.year * 10000 + end.month * 100 + end.day, 20270101);
    EXPECT_LT(calendar_day(make_local(2026, 3, 5, 23, 59, 59)), calendar_day(make_local(2026, 3, 6, 0, 0, 0)));
    EXPECT_EQ(calendar_day(make_local(2026, 3, 5, 0, 0, 0)), calendar_day(make_local(2026, 3, 5, 23, 59, 59)));
    double parsed = 0;
    EXPECT_TRUE(parse_local("2026-03-05 21:30:15", parsed));
    EXPECT_EQ(parsed, t);
    EXPECT_FALSE(parse_local("2026-13-05 21:30:15", parsed));
    EXPECT_FALSE(parse_local("tomorrow", parsed));
}

}  // namespace
}  // namespace sw::test
