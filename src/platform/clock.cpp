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

LocalTime local_time(double t) {
    const std::time_t s = std::time_t(std::floor(t));
    std::tm tm{};
    localtime_r(&s, &tm);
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
    const LocalTime l = local_time(whole);
    return make_local(l.year, l.month, l.day + 1, l.hour, l.minute, l.second) + (t - whole);
}

int calendar_day(double t) {
    const LocalTime l = local_time(t);
    return l.year * 10000 + l.month * 100 + l.day;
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
