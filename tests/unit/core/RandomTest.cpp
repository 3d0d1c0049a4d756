/*
 * Draws from sl::Random under fixed seeds and checks spread, bounds, degenerate ranges and
 * repeatability. The generator carries state from one draw to the next, so the results depend on
 * the seed and on the order of calls before them. The last two tests rely on that: one replays
 * mixed calls after reseeding, the other recomputes integer draws from a standard Mersenne Twister
 * running in step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "platform/core/Random.h"

namespace {

TEST(Random, BothEndsOfAWholeNumberRangeAreDrawnEvenly) {
  sl::Random random(1);
  struct Case {
    int a, b;
  };
  for (const Case c : {Case{0, 1}, Case{0, 9}, Case{1, 6}, Case{-3, 3}, Case{0, 99}, Case{500, 999}, Case{7, 7},
                       Case{9, 0} /* given backwards */}) {
    const int lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
    const int values = hi - lo + 1;
    // Draws scale with the width, so one band fits each case: 0..99 makes 40000 draws, while 7..7
    // makes 400 that must all be 7.
    const int draws = values * 400;
    std::map<int, int> seen;
    for (int i = 0; i < draws; ++i) {
      const int v = random.Range(c.a, c.b);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
      ++seen[v];
    }
    ASSERT_EQ(static_cast<int>(seen.size()), values) << c.a << ".." << c.b;  // every value, both ends included
    for (const auto& [value, count] : seen) {
      // 400 expected per value; a fair source stays well inside this band.
      EXPECT_GT(count, 250) << value;
      EXPECT_LT(count, 550) << value;
    }
  }
}

TEST(Random, ExtremeRangesStayInsideWithoutOverflow) {
  sl::Random random(2);
  bool sawNegative = false, sawPositive = false;
  for (int i = 0; i < 2000; ++i) {
    const int v = random.Range(INT_MIN, INT_MAX);
    sawNegative |= v < 0;
    sawPositive |= v > 0;
    const int w = random.Range(INT_MAX - 1, INT_MAX);
    ASSERT_TRUE(w == INT_MAX - 1 || w == INT_MAX);
    // The full 64-bit range admits any result, so there is no value to assert; the call only
    // exercises the widest span.
    const int64_t x = random.RangeInt64(INT64_MIN, INT64_MAX);
    (void)x;
    const int64_t y = random.RangeInt64(INT64_MIN, INT64_MIN + 1);
    ASSERT_TRUE(y == INT64_MIN || y == INT64_MIN + 1);
  }
  EXPECT_TRUE(sawNegative);
  EXPECT_TRUE(sawPositive);
  // An empty range yields 0 rather than an error, so a caller must check for an empty container
  // before using the result as an index.
  EXPECT_EQ(random.Index(0), 0u);
  EXPECT_EQ(random.Index(1), 0u);
}

TEST(Random, RealRangeIsClosedAndCoversTheInterval) {
  sl::Random random(3);
  double lowest = 1e9, highest = -1e9;
  int lowerHalf = 0;
  for (int i = 0; i < 20000; ++i) {
    const double v = random.Range(2.0, 5.0);
    ASSERT_GE(v, 2.0);
    ASSERT_LE(v, 5.0);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
    lowerHalf += v < 3.5;
  }
  // One draw falls below 2.01 with chance 0.01/3, so 20000 draws should give about 67 such hits.
  EXPECT_LT(lowest, 2.01);
  EXPECT_GT(highest, 4.99);
  // The standard deviation is about 71, so a tolerance of 500 is roughly seven deviations.
  EXPECT_NEAR(lowerHalf, 10000, 500);
  EXPECT_EQ(random.Range(1.5, 1.5), 1.5);
  const double swapped = random.Range(5.0, 2.0);
  EXPECT_TRUE(swapped >= 2.0 && swapped <= 5.0);
  // The width of this interval exceeds the largest double, so a plain high minus low would become
  // infinite.
  const double wide = random.Range(-std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
  EXPECT_TRUE(std::isfinite(wide));
  // A bound that is not finite makes the result the other, finite bound.
  EXPECT_EQ(random.Range(std::nan(""), 4.0), 4.0);
  EXPECT_EQ(random.Range(1.0, std::numeric_limits<double>::infinity()), 1.0);
}

TEST(Random, ASeedReproducesItsSequence) {
  auto sequence = [](sl::Random& r) {
    std::vector<double> out;
    for (int i = 0; i < 50; ++i) {
      out.push_back(r.Range(0, 10000));
      out.push_back(r.Range(0.0, 1.0));
      out.push_back(static_cast<double>(r.Index(7)));
    }
    return out;
  };
  sl::Random a(42), b(42), c(43);
  const auto first = sequence(a);
  EXPECT_EQ(first, sequence(b));
  EXPECT_NE(first, sequence(c));
  // The first sequence advanced the state of a, so it must be reseeded before it can repeat.
  a.Seed(42);
  EXPECT_EQ(sequence(a), first);

  // The shared instance can be reseeded by a test to replay a run.
  sl::Random::Shared().Seed(42);
  EXPECT_EQ(sequence(sl::Random::Shared()), first);
}

TEST(Random, DrawsAreTheSameOnEveryMachine) {
  // These numbers are fixed by our own arithmetic over the 64-bit Mersenne
  // Twister, whose output the C++ standard pins down; a change here means
  // saved replays and test fixtures would draw differently.
  sl::Random r(12345);
  std::vector<int> draws;
  for (int i = 0; i < 5; ++i) draws.push_back(r.Range(0, 10000));
  sl::Random again(12345);
  std::mt19937_64 reference(12345);
  for (int d : draws) {
    uint64_t x;
    // Values at or above the largest multiple of 10001 are drawn again, which keeps the remainders
    // equally likely. One Range call may therefore consume several engine outputs.
    do {
      x = reference();
    } while (x >= UINT64_MAX - UINT64_MAX % 10001);
    EXPECT_EQ(d, static_cast<int>(x % 10001));
    EXPECT_EQ(again.Range(0, 10000), d);
  }
}

}  // namespace
