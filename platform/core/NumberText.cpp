/*
 * Converts numbers to text and back through std::to_chars and std::from_chars, which ignore the
 * locale. Display formatting first expands a value into DecimalDigits, an exact digit string plus
 * a decimal point position, rounds on those digits in RoundAt, and then lays them out as fixed or
 * general text. The shortest and plain writers skip that step and let to_chars choose the digits.
 * The parsers share ParseWhole, which accepts a text only when all of it is consumed. Non-finite
 * values are handled before the expansion, since DecimalDigits cannot hold them.
 */
#include "platform/core/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace sl {
namespace {

// The exact expansion of a double has at most 767 significant digits.
constexpr int kExactDigits = 770;

std::string NonFiniteName(double value) {
  // NaN has to be tested first: it fails every ordered comparison and would come out as "Infinity"
  // below.
  if (std::isnan(value)) return "NaN";
  return value < 0 ? "-Infinity" : "Infinity";
}

void StripTrailingZeros(std::string& digits) {
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
}

std::string_view TrimAsciiSpace(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\f\v";
  size_t b = text.find_first_not_of(kSpace);
  // A blank text becomes empty, which StripPlus then refuses.
  if (b == std::string_view::npos) return {};
  size_t e = text.find_last_not_of(kSpace);
  return text.substr(b, e - b + 1);
}

// Removes one leading '+' that is followed by a digit or a point; refuses
// "+-1" and "++1", which from_chars would otherwise half-accept.
bool StripPlus(std::string_view& text) {
  if (text.empty()) return false;
  if (text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() == '+' || text.front() == '-') return false;
  }
  return true;
}

// Trims, drops one plus sign and lets from_chars read the rest. Returns nullopt on empty,
// malformed or out-of-range input.
template <class T>
std::optional<T> ParseWhole(std::string_view text) {
  text = TrimAsciiSpace(text);
  if (!StripPlus(text)) return std::nullopt;
  T value{};
  const char* end = text.data() + text.size();
  std::from_chars_result r;
  if constexpr (std::is_floating_point_v<T>) {
    r = std::from_chars(text.data(), end, value, std::chars_format::general);
  } else {
    r = std::from_chars(text.data(), end, value, 10);
  }
  // from_chars stops at the first character it cannot use, so the end check is what refuses
  // "12abc", or "1.5" read as an int.
  if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
  if constexpr (std::is_floating_point_v<T>) {
    // from_chars accepts "inf" and "nan" as valid floating-point texts.
    if (!std::isfinite(value)) return std::nullopt;
  }
  return value;
}

template <class T>
std::string ToChars(T value) {
  if (!std::isfinite(value)) return NonFiniteName(static_cast<double>(value));
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

template <class T>
std::string ToPlainChars(T value) {
  if (!std::isfinite(value)) return NonFiniteName(static_cast<double>(value));
  char buf[512];  // 5e-324 in plain notation needs 326 characters
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  return std::string(buf, r.ptr);
}

}  // namespace

// Prints the value in scientific form with enough digits to be exact, then splits mantissa from
// exponent. 125 prints as 1.25000...e+02, giving Digits "125" and Point 3, that is 0.125 x 10^3.
// Zero, and any non-finite value, comes back with empty digits and only the sign kept.
DecimalDigits DecimalDigits::FromDouble(double value) {
  DecimalDigits d;
  if (!std::isfinite(value) || value == 0.0) {
    d.Negative = std::signbit(value);
    return d;
  }
  char buf[kExactDigits + 32];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, kExactDigits);
  std::string_view text(buf, static_cast<size_t>(r.ptr - buf));
  if (!text.empty() && text.front() == '-') {
    d.Negative = true;
    text.remove_prefix(1);
  }
  size_t e = text.find('e');
  std::string_view mantissa = text.substr(0, e);
  int exponent = 0;
  std::string_view expText = text.substr(e + 1);
  // from_chars takes a minus sign but not a plus, and to_chars writes "e+02".
  if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
  std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
  d.Digits.reserve(mantissa.size());
  for (char c : mantissa) {
    if (c != '.') d.Digits.push_back(c);
  }
  StripTrailingZeros(d.Digits);
  // Scientific form has one digit before the point, while Digits stands wholly after it, hence one
  // more.
  d.Point = exponent + 1;
  return d;
}

DecimalDigits DecimalDigits::FromInteger(bool negative, uint64_t magnitude) {
  DecimalDigits d;
  d.Negative = negative;
  if (magnitude == 0) return d;
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, magnitude);
  d.Digits.assign(buf, r.ptr);
  // Taken before the zeros are stripped, because it must count them: 1200 becomes "12" with Point
  // 4.
  d.Point = static_cast<int>(d.Digits.size());
  StripTrailingZeros(d.Digits);
  return d;
}

namespace {

// Cuts `d` to its first `keep` digits and rounds by the digits cut off.
void RoundAt(DecimalDigits& d, long keep, Rounding rounding) {
  if (d.Digits.empty()) return;
  const long size = static_cast<long>(d.Digits.size());
  if (keep >= size) return;
  if (keep < 0) {  // below a tenth of the last kept place: always rounds to zero
    d.Digits.clear();
    d.Point = 0;
    return;
  }
  const char first = d.Digits[static_cast<size_t>(keep)];
  const bool moreAfter = keep + 1 < size;  // digits are trimmed, so anything after is nonzero
  bool up;
  if (rounding == Rounding::HalfAwayFromZero) {
    up = first >= '5';
  } else if (first != '5') {
    up = first > '5';
  } else if (moreAfter) {
    up = true;
  } else {
    // With no digit kept, the last kept digit counts as an even 0, so 0.5 to no decimals goes to 0
    // under HalfToEven.
    const int lastKept = keep > 0 ? d.Digits[static_cast<size_t>(keep - 1)] - '0' : 0;
    up = (lastKept % 2) == 1;
  }
  d.Digits.resize(static_cast<size_t>(keep));
  if (up) {
    long i = keep - 1;
    while (i >= 0 && d.Digits[static_cast<size_t>(i)] == '9') {
      d.Digits[static_cast<size_t>(i)] = '0';
      --i;
    }
    // The carry ran past the first digit, or no digit was kept. 9.99 to one decimal keeps "99",
    // turns it into "00", then "100" with Point 2, and is stripped to "1", which is 10.
    if (i < 0) {
      d.Digits.insert(d.Digits.begin(), '1');
      d.Point += 1;
    } else {
      d.Digits[static_cast<size_t>(i)] += 1;
    }
  }
  // Carries leave zeros at the end, and rounding down can expose some. Removing them restores the
  // invariant that RoundAt and FractionLength rely on.
  StripTrailingZeros(d.Digits);
  if (d.Digits.empty()) d.Point = 0;
}

}  // namespace

void DecimalDigits::RoundToFraction(int decimals, Rounding rounding) {
  // Point digits lie before the decimal point, so Point + decimals is the number to keep. It is
  // negative for small values: 0.004 has Point -2, and one decimal gives -1.
  RoundAt(*this, static_cast<long>(Point) + std::max(decimals, 0), rounding);
}

void DecimalDigits::RoundToSignificant(int count, Rounding rounding) {
  RoundAt(*this, std::max(count, 1), rounding);
}

void DecimalDigits::Shift(int power) {
  // Zero keeps Point at 0 whatever the power.
  if (!Digits.empty()) Point += power;
}

std::string DecimalDigits::IntegerDigits() const {
  if (Point <= 0 || Digits.empty()) return {};
  const size_t n = static_cast<size_t>(Point);
  std::string out = Digits.substr(0, std::min(n, Digits.size()));
  // Puts back stripped zeros: "12" with Point 4 gives "1200".
  if (n > Digits.size()) out.append(n - Digits.size(), '0');
  return out;
}

std::string DecimalDigits::FractionDigits(int count) const {
  std::string out;
  out.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    // A negative index stands for a zero between the point and the first digit: 0.05 has Digits
    // "5" and Point -1, so the two places read '0' and '5'.
    const long index = static_cast<long>(Point) + i;
    const bool inside = index >= 0 && index < static_cast<long>(Digits.size());
    out.push_back(inside ? Digits[static_cast<size_t>(index)] : '0');
  }
  return out;
}

int DecimalDigits::FractionLength() const {
  return std::max(0, static_cast<int>(Digits.size()) - Point);
}

std::string DoubleToShortest(double value) { return ToChars(value); }
std::string FloatToShortest(float value) { return ToChars(value); }
std::string DoubleToPlain(double value) { return ToPlainChars(value); }
std::string FloatToPlain(float value) { return ToPlainChars(value); }

std::string GroupThousands(std::string_view digits) {
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (size_t i = 0; i < digits.size(); ++i) {
    // Places a comma where the digits left are a multiple of three: "1234567" gets one with 6 left
    // and one with 3 left. A sign would be counted as a digit, so FormatFixed writes it
    // separately.
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

std::string FormatFixed(DecimalDigits d, int decimals, Rounding rounding, bool groupThousands) {
  decimals = std::clamp(decimals, 0, 340);
  d.RoundToFraction(decimals, rounding);
  std::string out;
  // Tested after rounding, so -0.004 to two decimals gives "0.00".
  if (d.Negative && !d.IsZero()) out.push_back('-');
  std::string whole = d.IntegerDigits();
  if (whole.empty()) whole = "0";
  out += groupThousands ? GroupThousands(whole) : whole;
  if (decimals > 0) {
    out.push_back('.');
    out += d.FractionDigits(decimals);
  }
  return out;
}

std::string FormatFixed(double value, int decimals, Rounding rounding) {
  if (!std::isfinite(value)) return NonFiniteName(value);
  return FormatFixed(DecimalDigits::FromDouble(value), decimals, rounding, false);
}

std::string FormatGeneral(DecimalDigits d, int significant, Rounding rounding) {
  significant = std::clamp(significant, 1, 99);
  // Must come before the exponent is taken, as a carry can raise it: 9999999.6 to 7 digits becomes
  // 10^7, whose exponent 7 is no longer below 7, and prints as "1E+07".
  d.RoundToSignificant(significant, rounding);
  if (d.IsZero()) return "0";
  std::string out;
  if (d.Negative) out.push_back('-');
  // Scientific exponent, one less than Point: 0.0001 has Point -3 and exponent -4, the smallest
  // still written in plain form.
  const int exponent = d.Point - 1;
  if (exponent > -5 && exponent < significant) {
    std::string whole = d.IntegerDigits();
    out += whole.empty() ? "0" : whole;
    const int frac = d.FractionLength();
    if (frac > 0) {
      out.push_back('.');
      out += d.FractionDigits(frac);
    }
    return out;
  }
  out.push_back(d.Digits[0]);
  if (d.Digits.size() > 1) {
    out.push_back('.');
    out.append(d.Digits, 1, std::string::npos);
  }
  out.push_back('E');
  out.push_back(exponent < 0 ? '-' : '+');
  const int magnitude = exponent < 0 ? -exponent : exponent;
  // The exponent gets at least two digits, as in "1E-05".
  if (magnitude < 10) out.push_back('0');
  out += std::to_string(magnitude);
  return out;
}

std::string FormatGeneral(double value, int significant, Rounding rounding) {
  if (!std::isfinite(value)) return NonFiniteName(value);
  return FormatGeneral(DecimalDigits::FromDouble(value), significant, rounding);
}

double RoundHalfEven(double value, int decimals) {
  if (!std::isfinite(value)) return value;
  DecimalDigits d = DecimalDigits::FromDouble(value);
  d.RoundToFraction(std::clamp(decimals, 0, 340), Rounding::HalfToEven);
  // Also drops the sign, so a small negative value and -0.0 both return plain 0.0.
  if (d.IsZero()) return 0.0;
  // 0.<digits>e<point> is exactly the rounded decimal; from_chars picks the
  // nearest double to it.
  std::string text = d.Negative ? "-0." : "0.";
  text += d.Digits;
  text += 'e';
  text += std::to_string(d.Point);
  double out = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), out);
  return out;
}

std::optional<float> ParseFloat(std::string_view text) { return ParseWhole<float>(text); }
std::optional<double> ParseDouble(std::string_view text) { return ParseWhole<double>(text); }
std::optional<int> ParseInt(std::string_view text) { return ParseWhole<int>(text); }
std::optional<int64_t> ParseInt64(std::string_view text) { return ParseWhole<int64_t>(text); }

}  // namespace sl
