// Money texts with the unit fixture (K 3, M 6, B 9, T 12, 千 3; X unread).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/tools/CoinUnitTable.h"
#include "platform/core/Random.h"
#include "ToolsTestSupport.h"

namespace {

using game::CoinAmount;
using game::CoinUnitTable;
using toolstest::Value;

// Rows are read by rising id until one is missing, so the X row behind the gap never becomes a
// unit. With no empty unit among the rows, bare numbers count single coins.
TEST(CoinUnits, FixtureScanStopsAtTheFirstMissingId) {
  const CoinUnitTable units = toolstest::FixtureUnits();
  ASSERT_EQ(units.Units().size(), 5u);
  EXPECT_EQ(*units.UnitOfExponent(3), "K");  // the first row with 3, not 千
  // Writing picks one unit for an exponent, but reading accepts both: 千 still maps to 3 although K
  // is what gets written.
  EXPECT_EQ(units.ExponentOfUnit("千").value_or(-1), 3);
  EXPECT_FALSE(units.ExponentOfUnit("X").has_value());
  EXPECT_EQ(units.UnitOfExponent(21), nullptr);
  EXPECT_EQ(units.BareExponent(), 0);
}

// Exact halves go to the even digit: 2.125 gives 2.12 and 2.375 gives 2.38. 12.345 has no exact
// float and is stored slightly higher, so it goes up to 12.35. Trailing zeros are dropped. With no
// unit for an exponent the next lower one is used and the number grows: 7 e24 is 7 * 10^12 in T.
TEST(CoinUnits, WritesTwoDecimalsHalfToEvenWithTheFirstUnit) {
  const CoinUnitTable units = toolstest::FixtureUnits();
  struct Case {
    CoinAmount amount;
    const char* money;    // with "|"
    const char* display;  // without
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  toolstest::LogCapture log;
  for (Case c : {Case{{12.345f, 3}, "12.35|K", "12.35K"}, Case{{2.125f, 6}, "2.12|M", "2.12M"},
                 Case{{2.375f, 9}, "2.38|B", "2.38B"}, Case{{5, 3}, "5|K", "5K"},
                 Case{{12.5f, 12}, "12.5|T", "12.5T"}, Case{{999, 0}, "999", "999"},
                 Case{{0.125f, 0}, "0.12", "0.12"}, Case{{0, 0}, "0", "0"},
                 Case{{1500, 3}, "1.5|M", "1.5M"},   // an unnormalised mantissa
                 Case{{500, -3}, "0.5", "0.5"},      // below one coin: at the bare exponent
                 Case{{5, 15}, "5000|T", "5000T"},   // no unit for 10^15: one step down
                 Case{{7, 24}, "7000000000000|T", "7000000000000T"},  // beyond the last unit
                 Case{{nan, 3}, "0", "0"}, Case{{inf, 0}, "0", "0"}, Case{{1, inf}, "0", "0"}}) {
    EXPECT_EQ(units.Format(c.amount, true), c.money) << c.amount.Mantissa << " e" << c.amount.Exponent;
    EXPECT_EQ(units.Format(c.amount, false), c.display) << c.amount.Mantissa << " e" << c.amount.Exponent;
  }
  // The amounts that are not finite read "0" like an empty purse, so the log is the only sign that
  // sets them apart.
  EXPECT_TRUE(log.Has("not a finite number", sl::LogLevel::Error));
}

// Parsed amounts come out in normal form: "5000|K" is 5 e6, "0.5" is 500 e-3, and "1e+15|T" adds
// 15 and 12 to give 1 e27. Blanks around the number are ignored and an empty unit reads as a bare
// number. Units are case sensitive, so "k" is refused.
TEST(CoinUnits, ReadsMoneyTextsAndRefusesBadOnes) {
  const CoinUnitTable units = toolstest::FixtureUnits();
  struct Good {
    const char* text;
    float m, e;
  };
  for (Good c : {Good{"12.5|K", 12.5f, 3}, Good{"5000|K", 5, 6}, Good{"7", 7, 0}, Good{"7|", 7, 0},
                 Good{"3|千", 3, 3}, Good{" 2.5 |M", 2.5f, 6}, Good{"0.5", 500, -3}, Good{"0|B", 0, 0},
                 Good{"1e+15|T", 1, 27}}) {
    const auto a = units.Parse(c.text);
    ASSERT_TRUE(a.has_value()) << c.text;
    EXPECT_FLOAT_EQ(a->Mantissa, c.m) << c.text;
    EXPECT_EQ(a->Exponent, c.e) << c.text;
  }
  struct Bad {
    const char* text;
    const char* logged;
  };
  for (Bad c : {Bad{"", "empty"}, Bad{"5|X", "unknown unit 'X'"}, Bad{"5|Q", "unknown unit 'Q'"},
                Bad{"5|k", "unknown unit 'k'"}, Bad{"abc|K", "does not start with a number"},
                Bad{"|K", "does not start with a number"}, Bad{"inf|K", "does not start with a number"},
                Bad{"nan", "does not start with a number"}, Bad{"1|K|M", "more than one"}}) {
    // A fresh capture for each text keeps a message from an earlier case from satisfying this one.
    toolstest::LogCapture log;
    EXPECT_FALSE(units.Parse(c.text).has_value()) << c.text;
    EXPECT_TRUE(log.Has(c.logged, sl::LogLevel::Error)) << c.text;
  }
}

// The second row has an empty unit and exponent 6, which moves the meaning of bare numbers from
// single coins to millions: "5" and "5|" both read as 5 e6.
TEST(CoinUnits, ARowWithAnEmptyUnitIsWhereBareNumbersRead) {
  const auto rows = toolstest::ParseRows<game::NumberConversionPrototype>("\t1\tK\t3\n\t2\t\t6\n\t3\tM\t6\n");
  const CoinUnitTable units = CoinUnitTable::FromRows(rows);
  ASSERT_EQ(units.Units().size(), 3u);
  EXPECT_EQ(units.Units()[1].Unit, "");
  EXPECT_EQ(units.BareExponent(), 6);
  EXPECT_EQ(units.Parse("5")->Exponent, 6.0f);
  EXPECT_EQ(units.Parse("5|")->Exponent, 6.0f);
  // The first row with 6 has the empty unit, so the money form ends in "|".
  EXPECT_EQ(units.Format(CoinAmount(5, 6), true), "5|");
  EXPECT_EQ(units.Format(CoinAmount(5, 6), false), "5");
  // Exponent 0 has no row and bare numbers mean 10^6: one coin is written in K.
  EXPECT_EQ(units.Format(CoinAmount(5, 0), true), "0.01|K");
  // The line above writes 5 coins, 0.005 K, as 0.01 because the double nearest to 0.005 lies just
  // above the half. Fifty coins are 0.05 K and need no rounding.
  EXPECT_EQ(units.Format(CoinAmount(50, 0), true), "0.05|K");
}

// Unlike the ordinary money text, the gift form keeps the "|" when there is no unit: 6 coins are
// "6|", where Format writes a bare number. Asking for the display form drops it.
TEST(CoinUnits, TheGiftFormHasTwoDecimalsAsEveryMoneyTextAndAlwaysTheLine) {
  const CoinUnitTable units = toolstest::FixtureUnits();
  EXPECT_EQ(units.FormatGift(CoinAmount(12.345678f, 3), true), "12.35|K");
  EXPECT_EQ(units.FormatGift(CoinAmount(12.345678f, 3), false), "12.35K");
  EXPECT_EQ(units.FormatGift(CoinAmount(12.345678f, 3), false), units.Format(CoinAmount(12.345678f, 3), false));
  EXPECT_EQ(units.FormatGift(CoinAmount(3.375f, 3), false), "3.38K");  // halves to even
  EXPECT_EQ(units.FormatGift(CoinAmount(6, 0), true), "6|");
  EXPECT_EQ(units.FormatGift(CoinAmount(6, 0), false), "6");
  // What is written reads back.
  EXPECT_EQ(units.Parse(units.FormatGift(CoinAmount(6, 0), true))->Mantissa, 6.0f);
  // Exponent 15 has no unit in the fixture, yet the value must survive being written with another
  // one and read back.
  EXPECT_EQ(*units.Parse(units.FormatGift(CoinAmount(5, 15), true)), CoinAmount(5, 15));
}

// Each division by 1000 moves one row on, starting from the given level, so 1000 at level 1 is
// "1.00M". The row's position decides, not its exponent: 2.5e15 takes five steps and lands on 千,
// the fifth row, though that unit stands for 10^3. Shortened counts keep two decimals, while those
// below 1000 are written as they are.
TEST(CoinUnits, CountsAreShortenedByRowId) {
  const CoinUnitTable units = toolstest::FixtureUnits();
  struct Case {
    float data;
    int level;
    const char* want;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  toolstest::LogCapture log;
  for (Case c : {Case{999, 0, "999"}, Case{1500, 0, "1.50K"}, Case{1000000, 0, "1.00M"}, Case{1000, 1, "1.00M"},
                 Case{123456789.0f, 0, "123.46M"}, Case{2.5e15f, 0, "2.50千"}, Case{-5, 0, "-5"},
                 Case{12.5f, 0, "12.5"}, Case{inf, 0, "0"}, Case{-inf, 0, "0"}, Case{nan, 0, "0"}}) {
    EXPECT_EQ(units.FormatCount(c.data, c.level), c.want) << c.data;
  }
  // The three are the two infinities and the NaN; finite cases must not log this.
  EXPECT_EQ(log.Count("not a finite number"), 3u);
  // The largest float still ends, twelve steps up.
  EXPECT_FALSE(units.FormatCount(std::numeric_limits<float>::max(), 0).empty());
}

TEST(CoinUnitsProperties, TextsRoundTripWheneverTheExponentHasAUnit) {
  const CoinUnitTable units = toolstest::WideUnits();
  sl::Random rng(424242);
  for (int i = 0; i < 20000; ++i) {
    // Mantissas stop at 999.99 so that rounding to two decimals cannot reach 1000; a text such as
    // "1000|K" would read back with a higher exponent and fail the check below.
    const CoinAmount a(static_cast<float>(rng.Range(1.0, 999.99)), static_cast<float>(3 * rng.Range(1, 100)));
    const std::string text = units.Format(a, true);
    const auto back = units.Parse(text);
    ASSERT_TRUE(back.has_value()) << text;
    ASSERT_EQ(back->Exponent, a.Exponent) << text;
    // Two decimals of the mantissa, plus the float rounding on the way back.
    ASSERT_NEAR(back->Mantissa, a.Mantissa, 0.005 + a.Mantissa * 1.2e-7) << text;
    const auto shown = units.Format(a, false);
    // The display form must be the money form minus its "|". Each exponent drawn needs a unit:
    // with no "|", find returns npos, npos + 1 wraps to 0, and the expected text would be doubled.
    ASSERT_EQ(shown, text.substr(0, text.find('|')) + text.substr(text.find('|') + 1));
  }
}

}  // namespace
