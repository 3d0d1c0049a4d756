#include "platform/core/Random.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace sl {

Random::Random(uint64_t seed) : engine_(seed) {}

void Random::Seed(uint64_t seed) { engine_.seed(seed); }

uint64_t Random::Next() { return engine_(); }

uint64_t Random::Below(uint64_t span) {
  if (span == std::numeric_limits<uint64_t>::max()) return Next();
  const uint64_t count = span + 1;
  // Reject the top sliver that would make low values more likely.
  const uint64_t limit = std::numeric_limits<uint64_t>::max() - std::numeric_limits<uint64_t>::max() % count;
  uint64_t x;
  do {
    x = Next();
  } while (x >= limit);
  return x % count;
}

int64_t Random::RangeInt64(int64_t a, int64_t b) {
  if (b < a) std::swap(a, b);
  const uint64_t span = static_cast<uint64_t>(b) - static_cast<uint64_t>(a);  // wraps correctly
  return static_cast<int64_t>(static_cast<uint64_t>(a) + Below(span));
}

int Random::Range(int a, int b) { return static_cast<int>(RangeInt64(a, b)); }

double Random::Range(double a, double b) {
  const bool fa = std::isfinite(a), fb = std::isfinite(b);
  if (!fa || !fb) return fa ? a : (fb ? b : 0.0);
  if (b < a) std::swap(a, b);
  // 53 random bits over 2^53 - 1 steps: 0 and 1 are both reachable.
  const double u = static_cast<double>(Next() >> 11) / static_cast<double>((uint64_t{1} << 53) - 1);
  // Written as a blend so that a span wider than the largest double does not
  // overflow.
  const double v = a * (1.0 - u) + b * u;
  return std::clamp(v, a, b);
}

size_t Random::Index(size_t count) {
  if (count == 0) return 0;
  return static_cast<size_t>(Below(static_cast<uint64_t>(count) - 1));
}

Random& Random::Shared() {
  static Random shared([] {
    std::random_device device;
    const uint64_t high = static_cast<uint64_t>(device()) << 32;
    const uint64_t ticks = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return (high | device()) ^ ticks;
  }());
  return shared;
}

}  // namespace sl
