#pragma once

#include <cstdint>

namespace tide {

// Local calendar date and time of day.
struct CalendarDate {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 4;  // 0 = Sunday
    int yearDay = 0;  // 0..365
};

// The wall clock. By default it reads the system clock; once `startAt` is
// called it starts at the given time and then advances only with game time
// (the scene runner calls `advance` every frame), so calendars, order ids and
// reseeding are reproducible in tests and with --clock.
class Clock {
  public:
    // Seconds since 1970-01-01 00:00 UTC.
    int64_t now() const;
    // Milliseconds since 1970, for ids that need more than seconds.
    int64_t nowMillis() const;
    CalendarDate localDate() const;
    static CalendarDate localDateOf(int64_t secondsSince1970);

    void startAt(int64_t secondsSince1970);
    bool isDriven() const { return driven_; }
    void advance(double seconds);

  private:
    bool driven_ = false;
    double drivenSeconds_ = 0;
};

}  // namespace tide
