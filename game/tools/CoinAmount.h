#pragma once
// A money value as it is stored: a mantissa and a decimal exponent, two
// 32-bit floats (element 0 and element 1). The purse is kept this way in the
// player attributes Coin1/Coin2, the income per second in
// SecondCoin1/SecondCoin2.
//
// Value = mantissa x 10^exponent. Amounts made by the operations here are in
// normal form (1 <= mantissa < 1000, exponent a multiple of 3, or 0 at
// exponent 0; below one coin the exponent goes negative), but any pair is
// accepted as input, including the mantissas of 1000 or more that older
// records may hold. A mantissa or exponent that is not finite reads as 0.
//
// The arithmetic runs in WideCoin and rounds once, back to floats.
#include <compare>
#include <cstddef>
#include <optional>

#include "game/tools/WideCoin.h"

namespace game {

struct CoinAmount {
  float Mantissa = 0.0f;
  float Exponent = 0.0f;

  CoinAmount() = default;
  CoinAmount(float mantissa, float exponent) : Mantissa(mantissa), Exponent(exponent) {}

  float& operator[](std::size_t i) { return i == 0 ? Mantissa : Exponent; }
  float operator[](std::size_t i) const { return i == 0 ? Mantissa : Exponent; }

  // Normal form of a value given in any way.
  static CoinAmount FromDouble(double value);
  static CoinAmount FromWide(const WideCoin& wide);

  WideCoin ToWide() const { return WideCoin::Make(static_cast<double>(Mantissa), static_cast<double>(Exponent)); }
  CoinAmount Normalized() const { return FromWide(ToWide()); }
  // The value as a double, or nothing beyond the double range.
  std::optional<double> ToDouble() const { return ToWide().ToDouble(); }
  bool IsZero() const { return ToWide().IsZero(); }
  bool IsNegative() const { return ToWide().IsNegative(); }
  // Whether the two floats are exactly these (not merely the same value).
  bool SameStoredForm(const CoinAmount& other) const;

  friend CoinAmount operator+(const CoinAmount& a, const CoinAmount& b) { return FromWide(a.ToWide() + b.ToWide()); }
  friend CoinAmount operator-(const CoinAmount& a, const CoinAmount& b) { return FromWide(a.ToWide() - b.ToWide()); }
  friend CoinAmount operator*(const CoinAmount& a, double factor) { return FromWide(a.ToWide().Times(factor)); }

  // By value: (1000, 0) equals (1, 3).
  friend std::weak_ordering operator<=>(const CoinAmount& a, const CoinAmount& b) {
    const auto order = a.ToWide() <=> b.ToWide();
    return order < 0 ? std::weak_ordering::less : (order > 0 ? std::weak_ordering::greater : std::weak_ordering::equivalent);
  }
  friend bool operator==(const CoinAmount& a, const CoinAmount& b) { return a.ToWide() == b.ToWide(); }
};

}  // namespace game
