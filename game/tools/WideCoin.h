#pragma once
// Money arithmetic in a wider form than the stored one.
//
// Stored amounts are two floats (CoinAmount); sums, differences and products
// are computed here with a double mantissa and a whole exponent, and only the
// result is rounded back to floats. An operand is therefore lost only when it
// is below the resolution of the result, never because its exponent is far
// from the other one's.
//
// Normal form: 1 <= |mantissa| < 1000 and the exponent a multiple of 3, or
// zero (mantissa 0, exponent 0). Every value this class hands out is in normal
// form, whatever it was made from.
#include <compare>
#include <cstdint>
#include <optional>

namespace game {

class WideCoin {
 public:
  // The largest exponent a float still holds as an exact whole number (2^24 - 1,
  // a multiple of 3). Larger amounts saturate there; amounts below 10 to the
  // minus this are dust and read as zero.
  static constexpr int64_t kMaxExponent = 16777215;
  // Beyond this many decimal places below the larger operand a double cannot
  // see the smaller one at all.
  static constexpr int64_t kNegligibleDigits = 40;

  WideCoin() = default;

  // Value = mantissa x 10^exponent for any mantissa and exponent, including an
  // exponent with a fraction or one that is not a multiple of 3. A mantissa or
  // exponent that is not finite is no amount: it reads as zero and is logged.
  static WideCoin Make(double mantissa, double exponent);
  // The same for a whole exponent.
  static WideCoin Make(double mantissa, int64_t exponent);
  static WideCoin FromDouble(double value) { return Make(value, int64_t{0}); }

  double Mantissa() const { return mantissa_; }
  int64_t Exponent() const { return exponent_; }
  bool IsZero() const { return mantissa_ == 0.0; }
  bool IsNegative() const { return mantissa_ < 0.0; }

  WideCoin operator-() const;
  friend WideCoin operator+(const WideCoin& a, const WideCoin& b);
  friend WideCoin operator-(const WideCoin& a, const WideCoin& b) { return a + (-b); }
  // Multiplies by any finite factor (seconds of income, a bonus); a factor that
  // is not finite gives zero and is logged.
  WideCoin Times(double factor) const;

  friend std::strong_ordering operator<=>(const WideCoin& a, const WideCoin& b);
  friend bool operator==(const WideCoin& a, const WideCoin& b) = default;

  // The value as a double, or nothing when it is beyond the double range.
  std::optional<double> ToDouble() const;
  // The mantissa this value has when written at `exponent`: m x 10^(e - exponent).
  // Infinite when that is beyond the double range, 0 when below it.
  double MantissaAt(int64_t exponent) const;

  // m x 10^power without intermediate overflow; power may be any size.
  static double Scale(double m, int64_t power);

 private:
  WideCoin(double mantissa, int64_t exponent) : mantissa_(mantissa), exponent_(exponent) {}
  // Brings a finite mantissa and a whole exponent to normal form.
  static WideCoin Normalize(double mantissa, int64_t exponent);

  double mantissa_ = 0.0;
  int64_t exponent_ = 0;
};

}  // namespace game
