#include "game/tools/WideCoin.h"

#include <cmath>
#include <limits>

#include "platform/core/Log.h"

namespace game {
namespace {

// Exact for 0..22, correctly rounded by the library beyond.
double Pow10(int64_t p) {
  static const double kExact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (p >= 0 && p <= 22) return kExact[p];
  return std::pow(10.0, static_cast<double>(p));
}

int64_t FloorDiv3(int64_t v) { return v >= 0 ? v / 3 : -((-v + 2) / 3); }

// The largest float below 1000, so a saturated amount still stores in normal form.
constexpr double kTopMantissa = 999.99993896484375;

void LogNotFinite() { sl::Log::Error("Money amount is not a finite number; it reads as 0"); }

}  // namespace

double WideCoin::Scale(double m, int64_t power) {
  if (m == 0.0 || !std::isfinite(m)) return m;
  // Any double times 10^701 overflows and times 10^-701 underflows.
  if (power > 700) return std::copysign(std::numeric_limits<double>::infinity(), m);
  if (power < -700) return std::copysign(0.0, m);
  while (power > 300) {
    m *= 1e300;
    power -= 300;
  }
  while (power < -300) {
    m /= 1e300;
    power += 300;
  }
  // Dividing by an exact power is one rounding; multiplying by 1e-n would be two.
  return power >= 0 ? m * Pow10(power) : m / Pow10(-power);
}

WideCoin WideCoin::Normalize(double mantissa, int64_t exponent) {
  if (mantissa == 0.0) return WideCoin();
  if (!std::isfinite(mantissa)) {
    LogNotFinite();
    return WideCoin();
  }
  const bool negative = mantissa < 0.0;
  double a = std::fabs(mantissa);
  // Sums and differences of normal amounts land here; they need at most one step.
  if (exponent % 3 == 0 && a >= 1e-3 && a < 1e6 && exponent > -kMaxExponent + 3 && exponent < kMaxExponent - 3) {
    if (a >= 1000.0) {
      a /= 1000.0;
      exponent += 3;
    } else if (a < 1.0) {
      a *= 1000.0;
      exponent -= 3;
    }
    if (a >= 1.0 && a < 1000.0) return WideCoin(negative ? -a : a, exponent);
  }
  // Decimal magnitude of the whole value, then the multiple of 3 at or below it.
  const int64_t digits = static_cast<int64_t>(std::floor(std::log10(a)));
  int64_t target = 3 * FloorDiv3(digits + exponent);
  a = Scale(a, exponent - target);
  // log10 may be one off right at a power of ten; two corrections always suffice.
  for (int i = 0; i < 2; ++i) {
    if (a >= 1000.0) {
      a /= 1000.0;
      target += 3;
    } else if (a < 1.0) {
      a *= 1000.0;
      target -= 3;
    }
  }
  if (target > kMaxExponent) {
    sl::Log::Error("Money amount beyond the largest exponent; kept at the largest amount");
    return WideCoin(negative ? -kTopMantissa : kTopMantissa, kMaxExponent);
  }
  if (target < -kMaxExponent) return WideCoin();
  return WideCoin(negative ? -a : a, target);
}

WideCoin WideCoin::Make(double mantissa, int64_t exponent) {
  if (!std::isfinite(mantissa)) {
    LogNotFinite();
    return WideCoin();
  }
  // Keeps the arithmetic on the exponent far from overflow.
  constexpr int64_t kLimit = 4 * kMaxExponent;
  if (exponent > kLimit) exponent = kLimit;
  if (exponent < -kLimit) return WideCoin();
  return Normalize(mantissa, exponent);
}

WideCoin WideCoin::Make(double mantissa, double exponent) {
  if (!std::isfinite(mantissa) || !std::isfinite(exponent)) {
    LogNotFinite();
    return WideCoin();
  }
  if (mantissa == 0.0) return WideCoin();
  constexpr double kLimit = 4.0 * static_cast<double>(kMaxExponent);
  if (exponent > kLimit) return Make(mantissa, static_cast<int64_t>(kLimit));
  if (exponent < -kLimit) return WideCoin();
  const double whole = std::floor(exponent);
  const double fraction = exponent - whole;
  int64_t e = static_cast<int64_t>(whole);
  if (fraction != 0.0) {
    // A stored exponent with a fraction is read as exactly that power of ten.
    const double factor = std::pow(10.0, fraction);
    double scaled = mantissa * factor;
    if (!std::isfinite(scaled)) {
      scaled = (mantissa / 1000.0) * factor;
      e += 3;
    }
    mantissa = scaled;
  }
  return Normalize(mantissa, e);
}

WideCoin WideCoin::operator-() const { return WideCoin(-mantissa_ + 0.0, exponent_); }

WideCoin operator+(const WideCoin& a, const WideCoin& b) {
  if (a.IsZero()) return b;
  if (b.IsZero()) return a;
  // The operand with the larger exponent is the first in both orders of the
  // arguments (and a tie adds the same two mantissas), so a + b == b + a.
  const WideCoin& hi = a.exponent_ >= b.exponent_ ? a : b;
  const WideCoin& lo = a.exponent_ >= b.exponent_ ? b : a;
  const int64_t gap = hi.exponent_ - lo.exponent_;
  if (gap > WideCoin::kNegligibleDigits) return hi;
  return WideCoin::Normalize(hi.mantissa_ + WideCoin::Scale(lo.mantissa_, -gap), hi.exponent_);
}

WideCoin WideCoin::Times(double factor) const {
  if (!std::isfinite(factor)) {
    LogNotFinite();
    return WideCoin();
  }
  if (IsZero() || factor == 0.0) return WideCoin();
  // Both mantissas are below 1000, so their product cannot overflow whatever the factor.
  const WideCoin f = Normalize(factor, 0);
  return Normalize(mantissa_ * f.mantissa_, exponent_ + f.exponent_);
}

std::strong_ordering operator<=>(const WideCoin& a, const WideCoin& b) {
  const int sa = (a.mantissa_ > 0.0) - (a.mantissa_ < 0.0);
  const int sb = (b.mantissa_ > 0.0) - (b.mantissa_ < 0.0);
  if (sa != sb) return sa <=> sb;
  if (sa == 0) return std::strong_ordering::equal;
  std::strong_ordering magnitude = std::strong_ordering::equal;
  if (a.exponent_ != b.exponent_) {
    magnitude = a.exponent_ <=> b.exponent_;
  } else {
    const double x = std::fabs(a.mantissa_);
    const double y = std::fabs(b.mantissa_);
    magnitude = x < y ? std::strong_ordering::less : (x > y ? std::strong_ordering::greater : std::strong_ordering::equal);
  }
  return sa > 0 ? magnitude : 0 <=> magnitude;
}

std::optional<double> WideCoin::ToDouble() const {
  const double v = Scale(mantissa_, exponent_);
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

double WideCoin::MantissaAt(int64_t exponent) const { return Scale(mantissa_, exponent_ - exponent); }

}  // namespace game
