#pragma once
// A seedable source of random draws. Draws are told as "a whole number from a
// to b" and "a real number from a to b", both ends included, so that is what
// Range gives. The arithmetic is our own (not the standard distributions,
// whose sequences differ between libraries), so a seed gives the same draws
// on every machine.
//
// Not thread-safe: each instance belongs to one thread (the game's draws all
// run on the main thread).
#include <cstddef>
#include <cstdint>
#include <random>

namespace sl {

class Random {
 public:
  explicit Random(uint64_t seed = kDefaultSeed);

  void Seed(uint64_t seed);

  // A whole number from a to b, both included, every value equally likely.
  // When b < a the ends are swapped. Any pair of ints is fine, including
  // INT_MIN and INT_MAX.
  int Range(int a, int b);
  int64_t RangeInt64(int64_t a, int64_t b);

  // A real number uniform over [a, b], both ends reachable; swapped when b < a.
  // A non-finite end gives the other end (or 0 when both are non-finite).
  double Range(double a, double b);

  // An index from 0 to count - 1; 0 when count is 0.
  size_t Index(size_t count);

  // 64 raw random bits.
  uint64_t Next();

  // The instance shared by the whole process; seeded from the device at first
  // use. Tests reseed it to make a run reproducible.
  static Random& Shared();

  static constexpr uint64_t kDefaultSeed = 0x5EED5EED5EEDull;

 private:
  // Uniform over 0 .. span (inclusive) without bias.
  uint64_t Below(uint64_t span);

  std::mt19937_64 engine_;
};

}  // namespace sl
