/*
 * Converts between the game's tick count and calendar dates, and supplies noon of the current day
 * as a starting time. TicksFromCivil validates first and then adds up whole days and the time of
 * day; CivilFromTicks clamps and takes the same parts off again. Both count days through the
 * chrono calendar, shifted so that day 0 is 1 January of the year 1.
 */
#include "platform/sky/date_time.hpp"

#include <chrono>
#include <ctime>

namespace lh {

namespace {
using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

// Days from 1 January of the year 1 to 1 January 1970.
constexpr int64_t kEpochDaysFromYearOne = 719'162;

// Expects a date that IsValidCivil has accepted, since the conversion to sys_days does not reject
// a bad one: 31 April would count as 1 May.
int64_t DayNumber(int y, int m, int d) {
    const sys_days sd{year_month_day{std::chrono::year{y},
                                     std::chrono::month{static_cast<unsigned>(m)},
                                     std::chrono::day{static_cast<unsigned>(d)}}};
    return sd.time_since_epoch().count() + kEpochDaysFromYearOne;
}
}  // namespace

bool IsValidCivil(const CivilDateTime& t) {
    if (t.year < 1 || t.year > 9999) return false;
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31) return false;
    const year_month_day ymd{std::chrono::year{t.year},
                             std::chrono::month{static_cast<unsigned>(t.month)},
                             std::chrono::day{static_cast<unsigned>(t.day)}};
    // The ranges above let through days that a particular month lacks; this check refuses 31
    // April, or 29 February outside a leap year.
    if (!ymd.ok()) return false;
    return t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 && t.second >= 0 &&
           t.second < 60 && t.subSecondTicks >= 0 && t.subSecondTicks < kTicksPerSecond;
}

int64_t TicksFromCivil(const CivilDateTime& t) {
    if (!IsValidCivil(t)) return -1;
    return DayNumber(t.year, t.month, t.day) * kTicksPerDay + t.hour * kTicksPerHour +
           t.minute * kTicksPerMinute + t.second * kTicksPerSecond + t.subSecondTicks;
}

CivilDateTime CivilFromTicks(int64_t ticks) {
    if (ticks < 0) ticks = 0;
    if (ticks > kMaxClockTicks) ticks = kMaxClockTicks;
    const int64_t dayNumber = ticks / kTicksPerDay;
    int64_t rest = ticks % kTicksPerDay;
    const year_month_day ymd{sys_days{days{dayNumber - kEpochDaysFromYearOne}}};
    CivilDateTime out;
    out.year = static_cast<int>(ymd.year());
    out.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    out.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    out.hour = static_cast<int>(rest / kTicksPerHour);
    rest %= kTicksPerHour;
    out.minute = static_cast<int>(rest / kTicksPerMinute);
    rest %= kTicksPerMinute;
    out.second = static_cast<int>(rest / kTicksPerSecond);
    out.subSecondTicks = rest % kTicksPerSecond;
    return out;
}

TickSpan SpanFromTicks(int64_t ticks) {
    // Truncation toward zero, so a negative span reads as the negated positive one.
    TickSpan s;
    s.days = ticks / kTicksPerDay;
    // Each part is the whole span in that unit, less the larger units. For 26 h 5 min, days is 1,
    // hours 26 % 24 = 2 and minutes 1565 % 60 = 5. Anything below a second is dropped.
    s.hours = static_cast<int>((ticks / kTicksPerHour) % 24);
    s.minutes = static_cast<int>((ticks / kTicksPerMinute) % 60);
    s.seconds = static_cast<int>((ticks / kTicksPerSecond) % 60);
    return s;
}

int64_t NoonTicks(int year, int month, int day) {
    return TicksFromCivil({year, month, day, 12, 0, 0, 0});
}

namespace {
// Year 0 lies outside the calendar, so it can stand for no pinned day.
CivilDateTime pinnedToday{0, 0, 0, 0, 0, 0, 0};
}

void PinToday(int year, int month, int day) { pinnedToday = {year, month, day, 12, 0, 0, 0}; }

int64_t TodayNoonTicks() {
    if (pinnedToday.year != 0) {
        return NoonTicks(pinnedToday.year, pinnedToday.month, pinnedToday.day);
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // If the local time cannot be worked out, the UTC date is used instead.
    if (localtime_r(&now, &local) == nullptr) gmtime_r(&now, &local);
    // The tm fields count years from 1900 and months from 0, so March 2024 arrives as 124 and 2.
    return NoonTicks(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

}  // namespace lh
