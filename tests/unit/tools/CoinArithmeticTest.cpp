// Money values: normal form, sums, differences, products and comparisons,
// on tables of cases and on seeded random values over wide ranges.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/tools/CoinAmount.h"
#include "platform/core/Random.h"
#include "ToolsTestSupport.h"

namespace {

using game::CoinAmount;
using game::WideCoin;
using toolstest::Value;

// A float stores 23 fraction bits, so this is about 1.2e-7. The tests multiply it by the expected
// value; rounding to the nearest float costs at most half of it.
constexpr double kFloatEps = 1.0 / (1 << 23);  // spacing of floats at 1, relative

// A random amount in normal form: mantissa 1 .. 999.99, exponent 0 .. 300.
CoinAmount RandomAmount(sl::Random& rng, int minExponent = 0, int maxExponent = 300) {
  // The upper bound stays below 1000 when narrowed to float, so the amount needs no further
  // normalising.
  const double m = rng.Range(1.0, 999.99);
  // Drawing a third of the exponent and tripling it yields multiples of 3 only, as the normal form
  // demands.
  const int e = 3 * rng.Range(minExponent / 3, maxExponent / 3);
  return CoinAmount(static_cast<float>(m), static_cast<float>(e));
}

// The normal form has a mantissa of size 1 up to but not including 1000 and an exponent that is a
// multiple of 3. So 5 e4 becomes 50 e3, and 2 e4.5 becomes 2 * 10^1.5 = 63.245553 e3. Zero drops
// its exponent, input that is not finite becomes zero, and an exponent that is too large is held
// at the maximum.
TEST(CoinAmount, EveryInputComesOutInNormalForm) {
  struct Case {
    float m, e;
    float wantM, wantE;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  toolstest::LogCapture log;
  for (Case c : {Case{1000, 0, 1, 3}, Case{999.9f, 0, 999.9f, 0}, Case{1800000, 3, 1.8f, 9},
                 Case{0.5f, 0, 500, -3}, Case{0.0005f, 6, 500, 0}, Case{0.0005f, 0, 500, -6}, Case{1500, 3, 1.5f, 6},
                 Case{-2500, 0, -2.5f, 3}, Case{5, 4, 50, 3}, Case{2, 4.5f, 63.245553f, 3},
                 Case{0, 9, 0, 0}, Case{nan, 3, 0, 0}, Case{5, inf, 0, 0}, Case{inf, 0, 0, 0},
                 Case{1e38f, 3e7f, 999.99994f, static_cast<float>(WideCoin::kMaxExponent)}}) {
    const CoinAmount n = CoinAmount(c.m, c.e).Normalized();
    EXPECT_FLOAT_EQ(n.Mantissa, c.wantM) << c.m << " e" << c.e;
    EXPECT_EQ(n.Exponent, c.wantE) << c.m << " e" << c.e;
  }
  // The capture opened before the loop collects the messages of every case, so these checks show
  // that the two kinds of bad input were logged, not which case did it.
  EXPECT_TRUE(log.Has("not a finite number", sl::LogLevel::Error));
  EXPECT_TRUE(log.Has("beyond the largest exponent", sl::LogLevel::Error));
}

TEST(CoinAmount, DoublesConvertBothWays) {
  EXPECT_EQ(CoinAmount::FromDouble(1000), CoinAmount(1, 3));
  EXPECT_FLOAT_EQ(CoinAmount::FromDouble(1000).Mantissa, 1.0f);
  EXPECT_EQ(CoinAmount::FromDouble(999.9).Exponent, 0.0f);
  EXPECT_EQ(CoinAmount::FromDouble(1e300).Exponent, 300.0f);
  EXPECT_DOUBLE_EQ(*CoinAmount(2.5f, 6).ToDouble(), 2.5e6);
  EXPECT_FALSE(CoinAmount(5, 400).ToDouble().has_value());  // beyond a double
  // The fallback of -1 tells the two ends apart: an amount too small for a double converts to 0,
  // while one too large gives no value.
  EXPECT_EQ(CoinAmount(5, -400).ToDouble().value_or(-1), 0.0);
  // Just below 1000 as a double rounds to 1000 as a float: the exponent moves up.
  const CoinAmount edge = CoinAmount::FromWide(WideCoin::Make(999.99999999, int64_t{3}));
  EXPECT_EQ(edge.Exponent, 6.0f);
  EXPECT_FLOAT_EQ(edge.Mantissa, 1.0f);
}

TEST(CoinAmount, AdditionAcrossAnyExponentGap) {
  struct Case {
    CoinAmount a, b;
    double want;  // value
  };
  for (Case c : {Case{{500, 0}, {600, 0}, 1100},
                 Case{{999, 3}, {2, 3}, 1.001e6},
                 Case{{5, 6}, {100, 0}, 5.0001e6},              // more than one step below still counts
                 Case{{1, 0}, {1, 9}, 1.000000001e9},           // below float resolution: rounds to 1e9
                 Case{{1, 3}, {1800000, 3}, 1.800001e9},        // an unnormalised operand
                 Case{{999.5f, 3}, {999.5f, 3}, 1.999e6},
                 Case{{3, 300}, {4, 297}, 3.004e300},
                 Case{{0, 0}, {7, 12}, 7e12}}) {
    const CoinAmount s = c.a + c.b;
    // The tolerance is fine enough to catch a dropped operand: in 5e6 + 100 the 100 is 2e-5 of the
    // sum, far above 1.2e-7. In 1 + 1e9 the small part is 1e-9 of it and may vanish.
    EXPECT_NEAR(Value(s), c.want, c.want * kFloatEps) << Value(c.a) << " + " << Value(c.b);
    // Sums have to be carried back into normal form: 999.5 e3 twice is 1999 e3, stored as 1.999
    // e6.
    EXPECT_GE(s.Mantissa, 1.0f);
    EXPECT_LT(s.Mantissa, 1000.0f);
    EXPECT_EQ(std::fmod(s.Exponent, 3.0f), 0.0f);
  }
}

// A difference below one coin moves to a negative exponent, 0.5 becoming 500 e-3. Equal values
// cancel to a true zero even when written differently, and paying more than there is gives a
// negative amount instead of stopping at zero.
TEST(CoinAmount, SubtractionAndMultiplication) {
  EXPECT_NEAR(Value(CoinAmount(1.2f, 3) - CoinAmount(500, 0)), 700, 700 * kFloatEps);
  const CoinAmount half = CoinAmount(1.5f, 0) - CoinAmount(1, 0);
  EXPECT_EQ(half.Exponent, -3.0f);
  EXPECT_FLOAT_EQ(half.Mantissa, 500.0f);
  EXPECT_TRUE((CoinAmount(7, 6) - CoinAmount(7000, 3)).IsZero());
  EXPECT_TRUE((CoinAmount(1, 0) - CoinAmount(2, 0)).IsNegative());
  // Income times seconds, a bonus, and factors far beyond a float.
  EXPECT_NEAR(Value(CoinAmount(2, 3) * 3600), 7.2e6, 7.2e6 * kFloatEps);
  EXPECT_NEAR(Value(CoinAmount(800, 0) * 1.5), 1200, 1200 * kFloatEps);
  EXPECT_NEAR(Value(CoinAmount(5, 3) * 1e200), 5e203, 5e203 * kFloatEps);
  toolstest::LogCapture log;
  // An infinite factor yields zero and an error in the log, so no infinity gets into a stored
  // amount.
  EXPECT_TRUE((CoinAmount(5, 3) * std::numeric_limits<double>::infinity()).IsZero());
  EXPECT_TRUE(log.Has("not a finite number", sl::LogLevel::Error));
}

// Stored fields cannot be compared one by one: 1500 e3 exceeds 1.2 e6 despite its lower exponent,
// among negatives the larger mantissa is the smaller value, and a zero equals any other zero
// whatever its exponent.
TEST(CoinAmount, ComparesByValue) {
  EXPECT_EQ(CoinAmount(1000, 0), CoinAmount(1, 3));
  EXPECT_LT(CoinAmount(999, 3), CoinAmount(1, 6));
  EXPECT_GT(CoinAmount(1500, 3), CoinAmount(1.2f, 6));  // an unnormalised purse still compares right
  EXPECT_LT(CoinAmount(-5, 3), CoinAmount(-3, 3));
  EXPECT_LT(CoinAmount(-1, 9), CoinAmount(0, 0));
  EXPECT_LT(CoinAmount(500, -3), CoinAmount(1, 0));
  EXPECT_EQ(CoinAmount(0, 9), CoinAmount());
}

TEST(CoinAmountProperties, AdditionCommutesAndMatchesTheSumOfValues) {
  // The fixed seed repeats the same pairs in each run, so a failing pair can be reproduced.
  sl::Random rng(20250411);
  // Even rounds draw b within 9 of a's exponent, kept inside 0 to 300: for a at 6 that is 0 to 15.
  for (int i = 0; i < 20000; ++i) {
    const CoinAmount a = RandomAmount(rng);
    // Half the pairs close together, so that both operands matter.
    const CoinAmount b = i % 2 ? RandomAmount(rng)
                               : RandomAmount(rng, std::max(0, static_cast<int>(a.Exponent) - 9),
                                              std::min(300, static_cast<int>(a.Exponent) + 9));
    const CoinAmount ab = a + b;
    const CoinAmount ba = b + a;
    // Stricter than ==, which also holds for 1000 e0 and 1 e3. Swapping the operands must not
    // change how the sum is stored.
    ASSERT_TRUE(ab.SameStoredForm(ba)) << Value(a) << " " << Value(b);
    // The largest sum is near 2e303, still within a double, so the expected value stays finite.
    const double want = Value(a) + Value(b);
    ASSERT_NEAR(Value(ab), want, want * kFloatEps) << Value(a) << " + " << Value(b);
  }
}

// The allowed error grows with both amounts, because a large a can swallow p. With p = 1 and a =
// 1e9 the sum rounds to 1e9 and the way back gives 0, which is within the roughly 119 allowed.
TEST(CoinAmountProperties, EarningThenPayingRestoresTheAmount) {
  sl::Random rng(77);
  for (int i = 0; i < 20000; ++i) {
    const CoinAmount p = RandomAmount(rng);
    const CoinAmount a = RandomAmount(rng);
    const CoinAmount back = (p + a) - a;
    // Even when p is lost completely the result may only fall to zero, never below it.
    ASSERT_FALSE(back.IsNegative());
    // Exact up to the rounding of the intermediate sum to floats.
    ASSERT_NEAR(Value(back), Value(p), (Value(p) + Value(a)) * kFloatEps) << Value(p) << " " << Value(a);
  }
}

}  // namespace
