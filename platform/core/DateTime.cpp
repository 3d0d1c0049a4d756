#include "platform/core/DateTime.h"

#include <algorithm>
#include <limits>

namespace sl {
namespace {

constexpr int64_t kMsPerDay = 86'400'000;
constexpr int kMaxOffsetMinutes = 18 * 60;
constexpr int kMaxYear = 200'000'000;

int ClampOffset(int offsetMinutes) { return std::clamp(offsetMinutes, -kMaxOffsetMinutes, kMaxOffsetMinutes); }

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2 ? 1 : 0;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = yoe + era * 400 + (m <= 2 ? 1 : 0);
}

// Splits a moment into a local day number and the milliseconds into that day,
// without overflowing at the ends of the 64-bit range.
void SplitLocal(int64_t unixMs, int offsetMinutes, int64_t& day, int64_t& msOfDay) {
  day = unixMs / kMsPerDay;
  msOfDay = unixMs % kMsPerDay;
  if (msOfDay < 0) {
    msOfDay += kMsPerDay;
    --day;
  }
  msOfDay += static_cast<int64_t>(ClampOffset(offsetMinutes)) * 60'000;
  if (msOfDay < 0) {
    msOfDay += kMsPerDay;
    --day;
  } else if (msOfDay >= kMsPerDay) {
    msOfDay -= kMsPerDay;
    ++day;
  }
}

__extension__ using Int128 = __int128;

// Back from a local day to Unix milliseconds, saturating at the ends of the
// 64-bit range instead of wrapping.
int64_t SaturatingMsFromDay(int64_t day, int64_t msOfDay, int offsetMinutes) {
  const Int128 ms = static_cast<Int128>(day) * kMsPerDay + msOfDay -
                    static_cast<Int128>(ClampOffset(offsetMinutes)) * 60'000;
  if (ms < std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::min();
  if (ms > std::numeric_limits<int64_t>::max()) return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(ms);
}

void AppendPadded(std::string& out, int64_t value, int width) {
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string digits = std::to_string(magnitude);
  if (value < 0) out.push_back('-');
  if (static_cast<int>(digits.size()) < width) out.append(static_cast<size_t>(width) - digits.size(), '0');
  out += digits;
}

size_t RunLength(std::string_view p, size_t i) {
  size_t j = i;
  while (j < p.size() && p[j] == p[i]) ++j;
  return j - i;
}

// Copies quoted text or an escaped character at `i`; returns false when the
// character there is neither.
bool CopyLiteral(std::string_view p, size_t& i, std::string& out) {
  const char c = p[i];
  if (c == '\\') {
    if (i + 1 < p.size()) out.push_back(p[i + 1]);
    i += 2;
    return true;
  }
  if (c == '\'' || c == '"') {
    size_t close = p.find(c, i + 1);
    if (close == std::string_view::npos) close = p.size();
    out.append(p.substr(i + 1, close - i - 1));
    i = close + 1;
    return true;
  }
  return false;
}

// The first `count` (1-7) digits of the fraction of a second.
void AppendFraction(std::string& out, int millisecond, size_t count) {
  std::string seven = std::to_string(millisecond * 10000 + 10'000'000).substr(1);  // 7 digits
  out += seven.substr(0, count);
}

}  // namespace

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

DateTime DateTime::FromUnixMs(int64_t unixMs, int offsetMinutes) {
  int64_t day, msOfDay;
  SplitLocal(unixMs, offsetMinutes, day, msOfDay);
  DateTime t;
  int64_t year;
  CivilFromDays(day, year, t.Month, t.Day);
  t.Year = static_cast<int>(year);
  t.Hour = static_cast<int>(msOfDay / 3'600'000);
  t.Minute = static_cast<int>(msOfDay / 60'000 % 60);
  t.Second = static_cast<int>(msOfDay / 1000 % 60);
  t.Millisecond = static_cast<int>(msOfDay % 1000);
  t.OffsetMinutes = ClampOffset(offsetMinutes);
  return t;
}

std::optional<DateTime> DateTime::Make(int year, int month, int day, int hour, int minute, int second,
                                       int millisecond, int offsetMinutes) {
  if (year < -kMaxYear || year > kMaxYear || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
      second > 59 || millisecond < 0 || millisecond > 999) {
    return std::nullopt;
  }
  DateTime t;
  t.Year = year;
  t.Month = month;
  t.Day = day;
  t.Hour = hour;
  t.Minute = minute;
  t.Second = second;
  t.Millisecond = millisecond;
  t.OffsetMinutes = ClampOffset(offsetMinutes);
  return t;
}

int64_t DateTime::ToUnixMs() const {
  const int64_t day = DaysFromCivil(Year, Month, Day);
  const int64_t msOfDay = ((static_cast<int64_t>(Hour) * 60 + Minute) * 60 + Second) * 1000 + Millisecond;
  return SaturatingMsFromDay(day, msOfDay, OffsetMinutes);
}

int DateTime::DayOfWeek() const {
  const int64_t day = DaysFromCivil(Year, Month, Day);
  return static_cast<int>(((day + 4) % 7 + 7) % 7);  // 1970-01-01 was a Thursday
}

int DateTime::DayOfYear() const {
  return static_cast<int>(DaysFromCivil(Year, Month, Day) - DaysFromCivil(Year, 1, 1) + 1);
}

std::string DateTime::Format(std::string_view p) const {
  std::string out;
  out.reserve(p.size() + 8);
  size_t i = 0;
  while (i < p.size()) {
    if (CopyLiteral(p, i, out)) continue;
    const char c = p[i];
    const size_t n = RunLength(p, i);
    const int pad2 = n >= 2 ? 2 : 1;
    switch (c) {
      case 'y':
        if (n <= 2) {
          AppendPadded(out, (Year < 0 ? -static_cast<int64_t>(Year) : Year) % 100, static_cast<int>(n));
        } else {
          AppendPadded(out, Year, static_cast<int>(std::min<size_t>(n, 9)));
        }
        break;
      case 'M':
        if (n <= 2) AppendPadded(out, Month, static_cast<int>(n));
        else out.append(p.substr(i, n));
        break;
      case 'd':
        if (n <= 2) AppendPadded(out, Day, static_cast<int>(n));
        else out.append(p.substr(i, n));
        break;
      case 'H': AppendPadded(out, Hour, pad2); break;
      case 'h': AppendPadded(out, Hour % 12 == 0 ? 12 : Hour % 12, pad2); break;
      case 'm': AppendPadded(out, Minute, pad2); break;
      case 's': AppendPadded(out, Second, pad2); break;
      case 'f':
        if (n <= 7) AppendFraction(out, Millisecond, n);
        else out.append(p.substr(i, n));
        break;
      case 't': out += n == 1 ? (Hour < 12 ? "A" : "P") : (Hour < 12 ? "AM" : "PM"); break;
      case 'z': {
        const int off = OffsetMinutes < 0 ? -OffsetMinutes : OffsetMinutes;
        out.push_back(OffsetMinutes < 0 ? '-' : '+');
        AppendPadded(out, off / 60, n == 1 ? 1 : 2);
        if (n >= 3) {
          out.push_back(':');
          AppendPadded(out, off % 60, 2);
        }
        break;
      }
      default: out.append(p.substr(i, n)); break;
    }
    i += n;
  }
  return out;
}

int64_t LocalDayNumber(int64_t unixMs, int offsetMinutes) {
  int64_t day, msOfDay;
  SplitLocal(unixMs, offsetMinutes, day, msOfDay);
  return day;
}

int64_t StartOfLocalDay(int64_t unixMs, int offsetMinutes) {
  return SaturatingMsFromDay(LocalDayNumber(unixMs, offsetMinutes), 0, offsetMinutes);
}

int64_t LocalDaysBetween(int64_t fromMs, int64_t toMs, int offsetMinutes) {
  return LocalDayNumber(toMs, offsetMinutes) - LocalDayNumber(fromMs, offsetMinutes);
}

std::string FormatDuration(int64_t milliseconds, std::string_view p) {
  const uint64_t magnitude =
      milliseconds < 0 ? 0 - static_cast<uint64_t>(milliseconds) : static_cast<uint64_t>(milliseconds);
  const uint64_t days = magnitude / static_cast<uint64_t>(kMsPerDay);
  const uint64_t rest = magnitude % static_cast<uint64_t>(kMsPerDay);
  const int hours = static_cast<int>(rest / 3'600'000);
  const int minutes = static_cast<int>(rest / 60'000 % 60);
  const int seconds = static_cast<int>(rest / 1000 % 60);
  const int millis = static_cast<int>(rest % 1000);
  std::string out;
  size_t i = 0;
  while (i < p.size()) {
    if (CopyLiteral(p, i, out)) continue;
    const char c = p[i];
    const size_t n = RunLength(p, i);
    const int pad2 = n >= 2 ? 2 : 1;
    switch (c) {
      case 'd': {
        std::string digits = std::to_string(days);
        const size_t width = std::min<size_t>(n, 8);
        if (digits.size() < width) out.append(width - digits.size(), '0');
        out += digits;
        break;
      }
      case 'h': AppendPadded(out, hours, pad2); break;
      case 'm': AppendPadded(out, minutes, pad2); break;
      case 's': AppendPadded(out, seconds, pad2); break;
      case 'f':
        if (n <= 7) AppendFraction(out, millis, n);
        else out.append(p.substr(i, n));
        break;
      default: out.append(p.substr(i, n)); break;
    }
    i += n;
  }
  return out;
}

}  // namespace sl
