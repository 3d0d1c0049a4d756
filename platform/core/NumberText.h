#pragma once
// Numbers to text and back, independent of the process locale.
//
// Two families live here:
//  - exact round trips for storage: DoubleToShortest / FloatToShortest write
//    the shortest text that reads back to the very same value, and the Parse*
//    functions read it back;
//  - display rounding: FormatFixed, FormatGeneral and RoundHalfEven look at the
//    exact binary value of a number (a float widened to double is exact), so
//    2.675, which is really 2.67499999..., rounds to 2.67 and only a true tie
//    such as 0.125 is settled by the rounding rule.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sl {

enum class Rounding {
  HalfAwayFromZero,  // 0.125 -> 0.13, -0.125 -> -0.13
  HalfToEven,        // 0.125 -> 0.12, 0.375 -> 0.38
};

// The exact decimal digits of a finite number: value = 0.<Digits> x 10^Point,
// negated when Negative. Digits holds no leading and no trailing zeros and is
// empty for zero. Used by the formatters to round on digits instead of on
// binary approximations.
struct DecimalDigits {
  bool Negative = false;
  std::string Digits;
  int Point = 0;

  static DecimalDigits FromDouble(double value);  // value must be finite
  static DecimalDigits FromInteger(bool negative, uint64_t magnitude);

  bool IsZero() const { return Digits.empty(); }
  // Keeps `decimals` digits after the decimal point (0 or more).
  void RoundToFraction(int decimals, Rounding rounding);
  // Keeps `count` significant digits (1 or more).
  void RoundToSignificant(int count, Rounding rounding);
  // Multiplies by 10^power (exact).
  void Shift(int power);
  // Digits before the point without leading zeros; empty when below 1.
  std::string IntegerDigits() const;
  // The first `count` digits after the point, zero-padded.
  std::string FractionDigits(int count) const;
  // Number of digits after the point that are not trailing zeros.
  int FractionLength() const;
};

// Shortest text (fewest characters) that reads back (ParseDouble, ParseFloat,
// std::stod, strtof) to exactly the same value. Plain notation where it is not
// longer than the exponent form, otherwise the "e" form: 0.1, 100, 123456789,
// 1e+20, 1e-07. A large whole float written out in full keeps the digits of
// its exact value ("20250411008" rather than "20250410000").
// Negative zero is "-0". Non-finite values, which nothing can read back, are
// written "NaN", "Infinity" and "-Infinity".
std::string DoubleToShortest(double value);
std::string FloatToShortest(float value);
// Shortest round-trip digits, always in plain notation (no exponent):
// 1e20 -> "100000000000000000000", 1e-7 -> "0.0000001".
std::string DoubleToPlain(double value);
std::string FloatToPlain(float value);

// Exactly `decimals` digits after the point (0 to 340): FormatFixed(1.5, 2) is
// "1.50". A value that rounds to zero carries no minus sign.
std::string FormatFixed(double value, int decimals, Rounding rounding = Rounding::HalfAwayFromZero);
// The same for exact digits (a value from DecimalDigits::FromInteger, say),
// optionally with "," between groups of three integer digits.
std::string FormatFixed(DecimalDigits digits, int decimals, Rounding rounding, bool groupThousands = false);

// General form with at most `significant` significant digits (1 to 99),
// trailing zeros dropped; exponent form "1.234568E+07" when the decimal
// exponent is below -4 or not below `significant`. This is the way the game
// shows a float with 7 digits: FormatGeneral(12345678.0f, 7) = "1.234568E+07",
// FormatGeneral(0.5, 7) = "0.5".
std::string FormatGeneral(double value, int significant, Rounding rounding = Rounding::HalfAwayFromZero);
std::string FormatGeneral(DecimalDigits digits, int significant, Rounding rounding);

// "1234567" -> "1,234,567" (a text of plain digits).
std::string GroupThousands(std::string_view digits);

// Rounds to `decimals` places (0 to 340), a true half going to the even digit;
// gives the double nearest to the rounded decimal. 0.125 -> 0.12, and
// 12.345f widened to double (12.3450002670...) -> 12.35. Non-finite values are
// returned unchanged.
double RoundHalfEven(double value, int decimals);

// Locale-independent readers. The whole text must be a number, apart from
// spaces, tabs and line breaks around it; a leading "+" is allowed. Decimal
// readers take plain and "e" notation and refuse values out of range and
// non-finite ones ("nan", "inf"). Integer readers refuse fractions and values
// out of range.
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
std::optional<int> ParseInt(std::string_view text);
std::optional<int64_t> ParseInt64(std::string_view text);

}  // namespace sl
