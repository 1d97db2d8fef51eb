/*
 * Tells the time from the system clock or from a driven counter; the other readings derive from
 * nowMillis, so both sources pass through one place.
 */
#include "engine/base/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace tide {

int64_t Clock::now() const {
    return nowMillis() / 1000;
}

int64_t Clock::nowMillis() const {
    // Rounds down to whole milliseconds: 12.3456 s gives 12345.
    if (driven_) return static_cast<int64_t>(std::floor(drivenSeconds_ * 1000.0));
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

CalendarDate Clock::localDate() const {
    return localDateOf(now());
}

CalendarDate Clock::localDateOf(int64_t secondsSince1970) {
    std::time_t t = static_cast<std::time_t>(secondsSince1970);
    std::tm tm{};
    // Converts in the device's time zone, into a local buffer rather than localtime's shared one.
    localtime_r(&t, &tm);
    CalendarDate d;
    // tm counts years from 1900 and months from 0.
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec;
    d.weekday = tm.tm_wday;
    d.yearDay = tm.tm_yday;
    return d;
}

void Clock::startAt(int64_t secondsSince1970) {
    driven_ = true;
    drivenSeconds_ = static_cast<double>(secondsSince1970);
}

void Clock::advance(double seconds) {
    // Without an earlier startAt this does nothing.
    if (driven_) drivenSeconds_ += seconds;
}

}  // namespace tide
