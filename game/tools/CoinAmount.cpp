/*
 * Rounds the wide value to the two stored floats once and keeps the mantissa below 1000
 * afterwards.
 */
#include "game/tools/CoinAmount.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace game {

CoinAmount CoinAmount::FromDouble(double value) { return FromWide(WideCoin::FromDouble(value)); }

CoinAmount CoinAmount::FromWide(const WideCoin& wide) {
  if (wide.IsZero()) return CoinAmount();
  int64_t exponent = wide.Exponent();
  float mantissa = static_cast<float>(wide.Mantissa());
  // A double just below 1000 can round up to 1000 as a float.
  if (std::fabs(mantissa) >= 1000.0f && exponent < WideCoin::kMaxExponent) {
    // Divides the double again rather than the rounded float: 999.99999 at exponent 3 becomes 1000
    // as a float, and is stored as 1 at exponent 6.
    mantissa = static_cast<float>(wide.Mantissa() / 1000.0);
    exponent += 3;
  } else if (std::fabs(mantissa) >= 1000.0f) {
    mantissa = std::copysign(999.99994f, mantissa);  // saturated at the largest exponent
  }
  return CoinAmount(mantissa, static_cast<float>(exponent));
}

// Comparing bits tells 0 from -0 and lets a NaN match itself, which float equality would not.
bool CoinAmount::SameStoredForm(const CoinAmount& other) const {
  return std::bit_cast<uint32_t>(Mantissa) == std::bit_cast<uint32_t>(other.Mantissa) &&
         std::bit_cast<uint32_t>(Exponent) == std::bit_cast<uint32_t>(other.Exponent);
}

}  // namespace game
