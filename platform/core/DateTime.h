#pragma once
// Calendar time for a moment given in Unix milliseconds (UTC) and a fixed
// offset from UTC in minutes (480 for China). Proleptic Gregorian calendar
// throughout, so moments before 1970 and before 1582 work the same way.
// Offsets are clamped to +-18 hours.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sl {

class DateTime {
 public:
  int Year = 1970;
  int Month = 1;  // 1-12
  int Day = 1;    // 1-31
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int Millisecond = 0;
  int OffsetMinutes = 0;

  static DateTime FromUnixMs(int64_t unixMs, int offsetMinutes = 0);
  // Checks every field (year -200000000 to 200000000, month 1-12, the day
  // within its month, 0-23, 0-59, 0-59, 0-999); nothing when one is out of
  // range.
  static std::optional<DateTime> Make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                      int millisecond = 0, int offsetMinutes = 0);

  int64_t ToUnixMs() const;
  int DayOfWeek() const;  // 0 Sunday .. 6 Saturday
  int DayOfYear() const;  // 1 .. 366

  // Custom pattern: yyyy (year, at least 4 digits), yy (two digits), y, MM, M,
  // dd, d, HH, H (0-23), hh, h (1-12), mm, m, ss, s, f..fffffff (fractions of
  // the second), tt / t ("AM"/"PM", "A"/"P"), zzz ("+08:00"), zz ("+08"), z
  // ("+8"). Text in single or double quotes and a character after "\" are
  // copied; every other character, including letters this list does not
  // name, stays as it is. Example: "yyyy-MM-dd HH:mm:ss.fff".
  std::string Format(std::string_view pattern) const;

  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);  // 0 for a month out of range

  bool operator==(const DateTime&) const = default;
};

// The moment local midnight began on the local day holding `unixMs`.
int64_t StartOfLocalDay(int64_t unixMs, int offsetMinutes);
// Local calendar days from `fromMs` to `toMs` (negative when `toMs` is the
// earlier day): 23:59 to 00:01 of the next day is 1, 00:01 to 23:59 the same
// day is 0.
int64_t LocalDaysBetween(int64_t fromMs, int64_t toMs, int offsetMinutes);
// Days since 1970-01-01 of the local calendar day holding `unixMs`.
int64_t LocalDayNumber(int64_t unixMs, int offsetMinutes);

// A length of time as text with a span pattern: d (whole days; dd.. pads),
// h / hh (hours 0-23), m / mm (minutes 0-59), s / ss (seconds 0-59),
// f..fffffff (fractions of the second). Quotes and "\" work as in
// DateTime::Format; other characters stay. The sign is not shown.
// FormatDuration(7509000, "h'小时'm'分钟's'秒'") is "2小时5分钟9秒".
std::string FormatDuration(int64_t milliseconds, std::string_view pattern);

}  // namespace sl
