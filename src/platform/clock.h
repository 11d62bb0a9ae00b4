// Dates and times. A date-time is a number of seconds since 1970-01-01 00:00 UTC,
// possibly fractional; 0 is never a real date in the game. Calendar questions (which
// day, the hour, the next day at the same time) are answered in local time.
#pragma once
#include <cstdint>

namespace sw {

struct LocalTime {
    int year, month, day, hour, minute, second;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() = 0;
    // Called once per frame by the game loop; a fixed clock uses it to advance.
    virtual void tick(double /*seconds*/) {}
};

class SystemClock final : public Clock {
public:
    double now() override;
};

// A clock set to a moment that moves only with the frames (tests, headless runs).
class FixedClock final : public Clock {
public:
    explicit FixedClock(double t) : t_(t) {}
    double now() override { return t_; }
    void tick(double seconds) override { t_ += seconds; }
    void set(double t) { t_ = t; }

private:
    double t_;
};

// The local calendar and clock of a moment; moments the system calendar cannot
// express (beyond a few hundred million years either way, or not a number) give 1 January 1970.
LocalTime local_time(double t);
// The local moment of a calendar date and time (tm normalisation applies).
double make_local(int year, int month, int day, int hour, int minute, int second);
// The same local time of day on the next calendar day.
double add_day(double t);
// Local calendar day as a number that orders days (year * 10000 + month * 100 + day).
// A moment beyond the dates the calendar can express is a later day than every real
// one; one before them, or not a number, an earlier day.
std::int64_t calendar_day(double t);
// Parses "YYYY-MM-DD HH:MM:SS" as local time; false if it is not one.
bool parse_local(const char* text, double& out);

}  // namespace sw
