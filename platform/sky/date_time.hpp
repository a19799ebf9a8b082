#pragma once
#include <cstdint>

namespace lh {

// The game clock counts ticks of 100 ns from midnight, 1 January of the year 1 (proleptic
// Gregorian calendar, no time zone). Values past 2^53 are normal, so the clock is kept in
// int64 and never passes through a double.
inline constexpr int64_t kTicksPerMillisecond = 10'000;
inline constexpr int64_t kTicksPerSecond = 10'000'000;
inline constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
inline constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
inline constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;
// The last tick of 31 December 9999: the calendar ends there.
inline constexpr int64_t kMaxClockTicks = 3'155'378'975'999'999'999;

struct CivilDateTime {
    int year = 1;   // 1..9999
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int64_t subSecondTicks = 0;  // 0..9'999'999
    bool operator==(const CivilDateTime&) const = default;
};

// A length of time split the way a clock shows it. Each part keeps the sign of the span.
struct TickSpan {
    int64_t days = 0;
    int hours = 0;    // 0..23
    int minutes = 0;  // 0..59
    int seconds = 0;  // 0..59
    bool operator==(const TickSpan&) const = default;
};

// False for dates the calendar does not have (31 April, year 0, hour 24...).
bool IsValidCivil(const CivilDateTime& t);
// The ticks of a civil date and time; an invalid one gives -1.
int64_t TicksFromCivil(const CivilDateTime& t);
// Ticks outside 0..kMaxClockTicks are clamped to that range.
CivilDateTime CivilFromTicks(int64_t ticks);
TickSpan SpanFromTicks(int64_t ticks);

// Ticks of 12:00:00 on the given day; -1 for a date the calendar does not have.
int64_t NoonTicks(int year, int month, int day);
// Ticks of 12:00:00 today, by the device's local date.
// A replay pins the day a new game starts on, so that it does not depend on the wall clock;
// 0 for the year unpins it.
void PinToday(int year, int month, int day);
int64_t TodayNoonTicks();

}  // namespace lh
