/*
 * Checks the conversion between Unix milliseconds and calendar fields at a given UTC offset, and
 * the texts and day counts built on it. FromUnixMs splits a moment into fields, while Make and
 * ToUnixMs lead from fields back to the moment, so the two directions are tested against each
 * other. A table of known dates fixes the absolute answers; the long walk and the random round
 * trips then check consistency over wide ranges. Many cases lie before 1970, where the
 * milliseconds are negative and plain integer division would round towards the wrong day.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "platform/core/DateTime.h"

namespace {

constexpr int64_t kDay = 86'400'000;
constexpr int64_t kHour = 3'600'000;
constexpr int64_t kMinute = 60'000;

// One moment and the local fields expected for it. The offset is in minutes east of UTC, the
// weekday counts from Sunday as 0 (1 January 1970 was a Thursday, 4), and the day of the year
// starts at 1.
struct Moment {
  int64_t ms;
  int offset;
  int year, month, day, hour, minute, second, millisecond;
  int dayOfWeek, dayOfYear;
};

TEST(DateTime, KnownMomentsInSeveralZones) {
  const std::vector<Moment> moments = {
      {0, 0, 1970, 1, 1, 0, 0, 0, 0, 4, 1},
      {0, 480, 1970, 1, 1, 8, 0, 0, 0, 4, 1},
      {0, -300, 1969, 12, 31, 19, 0, 0, 0, 3, 365},
      {-1, 0, 1969, 12, 31, 23, 59, 59, 999, 3, 365},
      {951827696000, 0, 2000, 2, 29, 12, 34, 56, 0, 2, 60},                // leap day of a 400 year
      {951827696000 + 12 * kHour, 480, 2000, 3, 1, 8, 34, 56, 0, 3, 61},   // the day after, in China
      {-2203891200000, 0, 1900, 3, 1, 0, 0, 0, 0, 4, 60},                  // 1900 had no 29 February
      {-2203891200000 - 1, 0, 1900, 2, 28, 23, 59, 59, 999, 3, 59},
      {-62135596800000, 0, 1, 1, 1, 0, 0, 0, 0, 1, 1},
      {1735689599000, 0, 2024, 12, 31, 23, 59, 59, 0, 2, 366},
      {1735689599000, 480, 2025, 1, 1, 7, 59, 59, 0, 3, 1},
      {-11670976800000, 0, 1600, 2, 29, 6, 0, 0, 0, 2, 60},
      {-14182940000, 0, 1969, 7, 20, 20, 17, 40, 0, 0, 201},
      {-14182940000, 345, 1969, 7, 21, 2, 2, 40, 0, 1, 202},  // a quarter-hour zone
  };
  for (const Moment& m : moments) {
    const sl::DateTime t = sl::DateTime::FromUnixMs(m.ms, m.offset);
    EXPECT_EQ(t.Year, m.year) << m.ms << " @" << m.offset;
    EXPECT_EQ(t.Month, m.month) << m.ms << " @" << m.offset;
    EXPECT_EQ(t.Day, m.day) << m.ms << " @" << m.offset;
    EXPECT_EQ(t.Hour, m.hour) << m.ms << " @" << m.offset;
    EXPECT_EQ(t.Minute, m.minute) << m.ms << " @" << m.offset;
    EXPECT_EQ(t.Second, m.second) << m.ms << " @" << m.offset;
    EXPECT_EQ(t.Millisecond, m.millisecond) << m.ms << " @" << m.offset;
    EXPECT_EQ(t.DayOfWeek(), m.dayOfWeek) << m.ms << " @" << m.offset;
    EXPECT_EQ(t.DayOfYear(), m.dayOfYear) << m.ms << " @" << m.offset;
    EXPECT_EQ(t.ToUnixMs(), m.ms);
    // The opposite direction: the expected fields, read at the same offset, must lead back to the
    // same millisecond.
    auto made = sl::DateTime::Make(m.year, m.month, m.day, m.hour, m.minute, m.second, m.millisecond, m.offset);
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(made->ToUnixMs(), m.ms);
  }
}

TEST(DateTime, EveryDayFollowsThePreviousOneAcrossSixThousandYears) {
  // Walks day by day from 2000 BC (year -1999) to AD 4000 and checks each date
  // against a calendar counted by hand, so leap years, month ends and the
  // weekday cycle are all covered.
  int year = -1999, month = 1, day = 1;
  const int64_t first = sl::DateTime::Make(year, month, day)->ToUnixMs();
  sl::DateTime startDate = sl::DateTime::FromUnixMs(first, 0);
  // The starting weekday comes from the class itself, so the walk proves only that the cycle never
  // slips. The table of known moments is what ties weekdays to real dates.
  int weekday = startDate.DayOfWeek();
  int dayOfYear = 1;
  for (int64_t ms = first; year < 4000; ms += kDay) {
    // Thirteen hours past midnight is no exact multiple of a day, so before 1970 the day must be
    // rounded down. For 31 December 1969 this gives -11 hours, which division towards zero would
    // place on 1 January 1970.
    const sl::DateTime t = sl::DateTime::FromUnixMs(ms + 13 * kHour, 0);
    // The walk covers about 2.2 million days, so a mismatch ends the test at once instead of being
    // reported again for the days that follow.
    ASSERT_EQ(t.Year, year);
    ASSERT_EQ(t.Month, month);
    ASSERT_EQ(t.Day, day);
    ASSERT_EQ(t.DayOfWeek(), weekday);
    ASSERT_EQ(t.DayOfYear(), dayOfYear);
    weekday = (weekday + 1) % 7;
    ++dayOfYear;
    // The length is asked for the month just walked, before month and year move on. After 28
    // February 2023 day becomes 29, which exceeds 28, so the next date is 1 March.
    if (++day > sl::DateTime::DaysInMonth(year, month)) {
      day = 1;
      if (++month > 12) {
        month = 1;
        ++year;
        dayOfYear = 1;
      }
    }
  }
}

TEST(DateTime, RoundTripsForAnyMomentAndZone) {
  std::mt19937_64 gen(99);
  // About 400 years either side of 1970. The seed is fixed, but how a distribution maps the
  // generator's numbers is left to the standard library, so another platform may draw other
  // moments.
  std::uniform_int_distribution<int64_t> moments(-400LL * 365 * kDay, 400LL * 365 * kDay);
  std::uniform_int_distribution<int> offsets(-14 * 60, 14 * 60);
  for (int i = 0; i < 20000; ++i) {
    const int64_t ms = moments(gen);
    const int offset = offsets(gen);
    const sl::DateTime t = sl::DateTime::FromUnixMs(ms, offset);
    ASSERT_EQ(t.ToUnixMs(), ms) << ms << " @" << offset;
    ASSERT_EQ(sl::StartOfLocalDay(ms, offset), sl::DateTime::Make(t.Year, t.Month, t.Day, 0, 0, 0, 0, offset)->ToUnixMs());
  }
  // The ends of the 64-bit range neither crash nor wrap.
  for (int64_t ms : {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()}) {
    EXPECT_EQ(sl::DateTime::FromUnixMs(ms, 0).ToUnixMs(), ms);
    // The offset pushes outwards at both ends, below the minimum or above the maximum, so adding
    // it to ms in 64 bits would overflow.
    const sl::DateTime shifted = sl::DateTime::FromUnixMs(ms, ms < 0 ? -18 * 60 : 18 * 60);
    EXPECT_EQ(shifted.ToUnixMs(), ms);
    // The results are dropped because the local midnight may lie outside the 64-bit range; the
    // calls only have to return.
    sl::StartOfLocalDay(ms, 18 * 60);
    sl::StartOfLocalDay(ms, -18 * 60);
  }
  // Offsets beyond 18 hours are clamped rather than trusted.
  EXPECT_EQ(sl::DateTime::FromUnixMs(0, 100000).OffsetMinutes, 18 * 60);
}

TEST(DateTime, MakeRefusesDatesThatDoNotExist) {
  EXPECT_TRUE(sl::DateTime::Make(2024, 2, 29).has_value());
  EXPECT_TRUE(sl::DateTime::Make(2000, 2, 29).has_value());
  EXPECT_FALSE(sl::DateTime::Make(2023, 2, 29).has_value());
  EXPECT_FALSE(sl::DateTime::Make(1900, 2, 29).has_value());
  EXPECT_FALSE(sl::DateTime::Make(2024, 4, 31).has_value());
  EXPECT_FALSE(sl::DateTime::Make(2024, 13, 1).has_value());
  EXPECT_FALSE(sl::DateTime::Make(2024, 0, 1).has_value());
  EXPECT_FALSE(sl::DateTime::Make(2024, 1, 0).has_value());
  // The clock fields are half-open ranges: 24:00 is not accepted as the end of a day, nor second
  // 60 as a leap second.
  EXPECT_FALSE(sl::DateTime::Make(2024, 1, 1, 24).has_value());
  EXPECT_FALSE(sl::DateTime::Make(2024, 1, 1, 0, 60).has_value());
  EXPECT_FALSE(sl::DateTime::Make(2024, 1, 1, 0, 0, 60).has_value());
  EXPECT_FALSE(sl::DateTime::Make(2024, 1, 1, 0, 0, 0, 1000).has_value());
  // The date is well formed, but 300 million years are about 9.47e18 ms, more than the 9.22e18 an
  // int64_t can hold.
  EXPECT_FALSE(sl::DateTime::Make(300000000, 1, 1).has_value());
}

TEST(DateTime, PatternsForLogLinesAndTexts) {
  const sl::DateTime t = *sl::DateTime::Make(2024, 5, 3, 9, 7, 5, 42, 480);
  struct Case {
    const char* pattern;
    const char* expected;
  };
  // The length of a run of letters selects the form. Fractions are cut, not rounded: 42 ms is
  // .042, so f gives 0, ff gives 04 and ffff gives 0420. Quoted or backslashed letters are copied
  // as text, and unsupported runs such as MMM stay as they are.
  for (const Case& c : {Case{"yyyy-MM-dd HH:mm:ss.fff", "2024-05-03 09:07:05.042"},
                        Case{"yyyy|M|d|H|m", "2024|5|3|9|7"}, Case{"yy/MM/dd", "24/05/03"},
                        Case{"h:mm tt", "9:07 AM"}, Case{"f ff ffff", "0 04 0420"}, Case{"zzz zz z", "+08:00 +08 +8"},
                        Case{"yyyy年M月d日", "2024年5月3日"}, Case{"'yyyy' \\y yyyy", "yyyy y 2024"},
                        Case{"\"HH\"HH", "HH09"}, Case{"Q MMM ddd", "Q MMM ddd"}, Case{"", ""}}) {
    EXPECT_EQ(t.Format(c.pattern), c.expected) << c.pattern;
  }
  EXPECT_EQ(sl::DateTime::Make(5, 1, 1)->Format("yyyy"), "0005");
  EXPECT_EQ(sl::DateTime::Make(2024, 1, 1, 13)->Format("hh tt t"), "01 PM P");
  // On the 12-hour clock the midnight hour is written 12, not 00.
  EXPECT_EQ(sl::DateTime::Make(2024, 1, 1, 0)->Format("hh"), "12");
  // -330 minutes splits into one sign, 5 hours and 30 minutes; the minutes must not carry a sign
  // of their own.
  EXPECT_EQ(sl::DateTime::Make(2024, 1, 1, 0, 0, 0, 0, -330)->Format("zzz"), "-05:30");
}

TEST(DateTime, LocalDaysCountCalendarDatesNotSpans) {
  const int china = 480;
  const int64_t lateEvening = sl::DateTime::Make(2024, 12, 31, 23, 59, 0, 0, china)->ToUnixMs();
  const int64_t earlyMorning = lateEvening + 2 * kMinute;  // 00:01 the next day
  EXPECT_EQ(sl::LocalDaysBetween(lateEvening, earlyMorning, china), 1);
  EXPECT_EQ(sl::LocalDaysBetween(earlyMorning, lateEvening, china), -1);
  // 23 hours after 00:01 is 23:01 on the same date, so a long span can still count as zero days.
  EXPECT_EQ(sl::LocalDaysBetween(earlyMorning, earlyMorning + 23 * kHour, china), 0);
  EXPECT_EQ(sl::LocalDaysBetween(lateEvening, lateEvening + 3 * kDay, china), 3);
  // The same two moments are one day in Beijing but the same day in UTC.
  EXPECT_EQ(sl::LocalDaysBetween(lateEvening, earlyMorning, 0), 0);

  const int64_t midnight = sl::DateTime::Make(2025, 1, 1, 0, 0, 0, 0, china)->ToUnixMs();
  EXPECT_EQ(sl::StartOfLocalDay(earlyMorning, china), midnight);
  EXPECT_EQ(sl::StartOfLocalDay(midnight, china), midnight);
  EXPECT_EQ(sl::StartOfLocalDay(midnight - 1, china), midnight - kDay);
  // Before 1970 the day still starts at local midnight, not later.
  EXPECT_EQ(sl::StartOfLocalDay(-1, 0), -kDay);
  // An exact midnight before 1970 must stay where it is; rounding down must not take off a further
  // day.
  EXPECT_EQ(sl::StartOfLocalDay(-kDay, 0), -kDay);
  // Division towards zero would give day 0 here and merge the last day of 1969 with the first of
  // 1970.
  EXPECT_EQ(sl::LocalDayNumber(-1, 0), -1);
  EXPECT_EQ(sl::LocalDayNumber(0, 0), 0);
}

TEST(DateTime, DurationPatterns) {
  struct Case {
    int64_t ms;
    const char* pattern;
    const char* expected;
  };
  const int64_t span = 2 * kHour + 5 * kMinute + 9000;
  // A unit holds what is left after the larger ones, even when the pattern leaves those out: one
  // day and 3 hours gives 3 for h, not 27. The sign is dropped, so -65000 ms reads 1:05.
  for (const Case& c : {Case{span, "h'小时'm'分钟's'秒'", "2小时5分钟9秒"}, Case{kHour, "h'小时'm'分钟's'秒'", "1小时0分钟0秒"},
                        Case{kDay + 3 * kHour, "h'小时'", "3小时"}, Case{kDay + 3 * kHour, "d'天'", "1天"},
                        Case{9000, "s\\秒", "9秒"}, Case{65000, "mm:ss", "01:05"}, Case{65000, "m:s", "1:5"},
                        Case{-65000, "m:ss", "1:05"}, Case{1234, "s.fff", "1.234"}, Case{3 * kDay, "dd", "03"},
                        Case{0, "h'h'm's'", "0h0s"}}) {
    EXPECT_EQ(sl::FormatDuration(c.ms, c.pattern), c.expected) << c.pattern;
  }
  // The minimum has no positive counterpart in 64 bits, so simply negating it would overflow. Only
  // a non-empty text is required.
  EXPECT_FALSE(sl::FormatDuration(std::numeric_limits<int64_t>::min(), "d h m s").empty());
}

}  // namespace
