/*
 * Converts calendar fields to 64-bit tick counts and back, and checks the helpers that split a
 * tick span into parts and find noon of a date. Tick 0 is midnight at the start of year 1, and
 * kMaxClockTicks is the last tick of year 9999. Impossible dates give -1, while ticks out of range
 * are clamped to those two ends.
 */
#include "platform/sky/date_time.hpp"

#include <gtest/gtest.h>

#include <ctime>

namespace lh {
namespace {

TEST(DateTime, KnownDatesHaveTheirTickCounts) {
    struct Case {
        CivilDateTime civil;
        int64_t ticks;
    };
    // A second holds 10,000,000 ticks, so the last field ends at 9,999,999. 1 January 1970 is
    // 719,162 days after tick 0, and 719,162 times 864,000,000,000 ticks gives its row.
    const Case cases[] = {
        {{1, 1, 1, 0, 0, 0, 0}, 0},
        {{1970, 1, 1, 0, 0, 0, 0}, 621'355'968'000'000'000},
        {{2000, 1, 1, 0, 0, 0, 0}, 630'822'816'000'000'000},
        {{2024, 2, 29, 12, 0, 0, 0}, 638'448'048'000'000'000},
        {{2026, 12, 22, 18, 30, 15, 0}, 639'335'610'150'000'000},
        // Past 2^53, where a double would round: every tick counts.
        {{2026, 12, 22, 18, 30, 15, 1}, 639'335'610'150'000'001},
        {{9999, 12, 31, 23, 59, 59, 9'999'999}, kMaxClockTicks},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TicksFromCivil(c.civil), c.ticks) << c.civil.year;
        EXPECT_EQ(CivilFromTicks(c.ticks), c.civil) << c.ticks;
    }
}

TEST(DateTime, DatesTheCalendarDoesNotHaveAreRefused) {
    const CivilDateTime bad[] = {
        {2023, 2, 29, 0, 0, 0, 0}, {2024, 4, 31, 0, 0, 0, 0}, {0, 1, 1, 0, 0, 0, 0},
        {2024, 13, 1, 0, 0, 0, 0}, {2024, 1, 1, 24, 0, 0, 0}, {2024, 1, 1, 0, 0, 60, 0},
    };
    for (const auto& c : bad) {
        EXPECT_FALSE(IsValidCivil(c));
        EXPECT_EQ(TicksFromCivil(c), -1);
    }
    EXPECT_EQ(NoonTicks(2023, 2, 29), -1);
    // Out-of-range ticks read as the calendar's ends.
    EXPECT_EQ(CivilFromTicks(-5), (CivilDateTime{1, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(CivilFromTicks(kMaxClockTicks + 10).year, 9999);
}

TEST(DateTime, SpansReadAsDaysHoursMinutes) {
    struct Case {
        int64_t ticks;
        TickSpan span;
    };
    // Parts are cut towards zero, so one tick short of a minute reads as 59 seconds. In a negative
    // span the sign goes to each nonzero part: minus 25 hours is -1 day and -1 hour.
    const Case cases[] = {
        {5 * kTicksPerHour + 12 * kTicksPerMinute, {0, 5, 12, 0}},
        {2 * kTicksPerDay + 3 * kTicksPerHour + 4 * kTicksPerMinute + 5 * kTicksPerSecond,
         {2, 3, 4, 5}},
        {kTicksPerMinute - 1, {0, 0, 0, 59}},
        {0, {0, 0, 0, 0}},
        {-(kTicksPerDay + kTicksPerHour), {-1, -1, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(SpanFromTicks(c.ticks), c.span) << c.ticks;
}

TEST(DateTime, NoonIsTwelveOClockOfThatDay) {
    EXPECT_EQ(NoonTicks(2024, 2, 29), 638'448'048'000'000'000);
    const int64_t today = TodayNoonTicks();
    EXPECT_EQ(today % kTicksPerDay, 12 * kTicksPerHour);
    // Within a day of the UTC date, whatever the device's zone.
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // The tm struct counts years from 1900 and months from 0, hence the offsets.
    const int64_t utcNoon = NoonTicks(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
    EXPECT_LE(std::abs(today - utcNoon), kTicksPerDay);
}

}  // namespace
}  // namespace lh
