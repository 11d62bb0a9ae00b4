#include "clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace sw {

double SystemClock::now() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

namespace {

// Seconds either way within which a time_t holds the moment and the year fits an int.
constexpr double kCalendarLimit = 1e16;

// False when the moment is out of the calendar's reach; `tm` is then untouched.
bool to_local(double t, std::tm& tm) {
    if (!(t > -kCalendarLimit && t < kCalendarLimit)) return false;
    const std::time_t s = std::time_t(std::floor(t));
    return localtime_r(&s, &tm) != nullptr;
}

}  // namespace

LocalTime local_time(double t) {
    std::tm tm{};
    if (!to_local(t, tm)) return {1970, 1, 1, 0, 0, 0};
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

double make_local(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return double(std::mktime(&tm));
}

double add_day(double t) {
    const double whole = std::floor(t);
    std::tm tm{};
    if (!to_local(whole, tm)) return t + 86400;  // no calendar out there: a plain day of seconds
    return make_local(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday + 1, tm.tm_hour, tm.tm_min, tm.tm_sec) +
           (t - whole);
}

std::int64_t calendar_day(double t) {
    std::tm tm{};
    if (!to_local(t, tm)) return t > 0 ? INT64_MAX : INT64_MIN;
    return (std::int64_t(tm.tm_year) + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

bool parse_local(const char* text, double& out) {
    int y, mo, d, h, mi, s;
    char tail;
    if (std::sscanf(text, "%d-%d-%d %d:%d:%d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) return false;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 60) return false;
    out = make_local(y, mo, d, h, mi, s);
    return true;
}

}  // namespace sw
