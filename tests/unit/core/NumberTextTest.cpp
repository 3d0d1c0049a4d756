/*
 * Checks the conversions between numbers and text, down to the last bit. Random bit patterns are
 * written as text and read back, and the result must be the identical float or double. Tables of
 * chosen values then fix the exact spelling, what the readers refuse, and how halves are rounded.
 * Rounding is judged on the exact binary value, not on the decimal literal in the source, which
 * explains several results that look odd at first.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "platform/core/NumberText.h"

namespace {

// Counts the significant digits of a plain or "e" text. A whole number written
// out in full ("20250411008", which is no longer than "2.025041e+10") is not
// counted: its digits are fixed by the value.
int SignificantDigits(const std::string& text) {
  if (text.find_first_of(".e") == std::string::npos) return 1;
  std::string digits;
  for (char c : text) {
    // Exponent digits give the scale, not the precision, so "1.5e-07" counts only 1 and 5.
    if (c == 'e' || c == 'E') break;
    if (c >= '0' && c <= '9') digits.push_back(c);
  }
  // Zeros at either end only place the decimal point. "0.00120" collects 000120, with its first
  // nonzero digit at index 3 and its last at 4, which makes 2.
  const size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return 1;
  const size_t last = digits.find_last_not_of('0');
  return static_cast<int>(last - first + 1);
}

TEST(NumberText, ShortestFloatTextReadsBackToTheSameBits) {
  std::mt19937 gen(20240503);
  int checked = 0;
  while (checked < 200000) {
    // Reinterpreting random bits reaches tiny, huge, subnormal and negative values alike, whereas
    // drawing evenly from a range of values would hardly touch the small exponents.
    const float f = std::bit_cast<float>(static_cast<uint32_t>(gen()));
    // NaN and infinity are skipped before the counter moves, so the full number of finite values
    // is still tested.
    if (!std::isfinite(f)) continue;
    ++checked;
    const std::string text = sl::FloatToShortest(f);
    const auto back = sl::ParseFloat(text);
    ASSERT_TRUE(back.has_value()) << text;
    // Bits are compared because == treats 0.0 and -0.0 as equal and would hide a lost sign.
    ASSERT_EQ(std::bit_cast<uint32_t>(*back), std::bit_cast<uint32_t>(f)) << text;
    // Other readers (the server, tools) get the same value.
    ASSERT_EQ(std::bit_cast<uint32_t>(std::strtof(text.c_str(), nullptr)), std::bit_cast<uint32_t>(f)) << text;
    // Nine significant digits are enough to identify any float, so a longer text would not be the
    // shortest.
    ASSERT_LE(SignificantDigits(text), 9) << text;
    const std::string plain = sl::FloatToPlain(f);
    ASSERT_EQ(plain.find('e'), std::string::npos) << plain;
    ASSERT_EQ(std::bit_cast<uint32_t>(*sl::ParseFloat(plain)), std::bit_cast<uint32_t>(f)) << plain;
  }
}

TEST(NumberText, ShortestDoubleTextReadsBackToTheSameBits) {
  std::mt19937_64 gen(7);
  int checked = 0;
  while (checked < 100000) {
    const double d = std::bit_cast<double>(gen());
    if (!std::isfinite(d)) continue;
    ++checked;
    const std::string text = sl::DoubleToShortest(d);
    const auto back = sl::ParseDouble(text);
    ASSERT_TRUE(back.has_value()) << text;
    ASSERT_EQ(std::bit_cast<uint64_t>(*back), std::bit_cast<uint64_t>(d)) << text;
    // The matching limit for a double is 17 digits.
    ASSERT_LE(SignificantDigits(text), 17) << text;
    ASSERT_EQ(std::bit_cast<uint64_t>(*sl::ParseDouble(sl::DoubleToPlain(d))), std::bit_cast<uint64_t>(d));
  }
}

TEST(NumberText, ShortestTextsOfKnownValues) {
  struct Case {
    double value;
    const char* shortest;
    const char* plain;
  };
  // The shortest form uses an exponent where that saves characters: 1e20 takes 5 instead of 21,
  // while 100 stays whole. The exponent has at least two digits, as in 1e-07. The plain form
  // writes the zeros out, and both keep the sign of negative zero.
  for (const Case& c : {Case{0.1, "0.1", "0.1"}, Case{100.0, "100", "100"}, Case{123456789.0, "123456789", "123456789"},
                        Case{1e20, "1e+20", "100000000000000000000"}, Case{1e-7, "1e-07", "0.0000001"},
                        Case{-2.5, "-2.5", "-2.5"}, Case{-0.0, "-0", "-0"}, Case{0.0, "0", "0"}}) {
    EXPECT_EQ(sl::DoubleToShortest(c.value), c.shortest);
    EXPECT_EQ(sl::DoubleToPlain(c.value), c.plain);
  }
  EXPECT_EQ(sl::FloatToShortest(0.1f), "0.1");
  EXPECT_EQ(sl::FloatToShortest(16777216.0f), "16777216");
  EXPECT_EQ(sl::FloatToShortest(std::numeric_limits<float>::quiet_NaN()), "NaN");
  EXPECT_EQ(sl::DoubleToShortest(-std::numeric_limits<double>::infinity()), "-Infinity");
}

TEST(NumberText, ReadersTakeWholeNumbersOnly) {
  // An empty optional means the reader must refuse the text, which keeps a failure distinct from a
  // valid zero.
  struct IntCase {
    const char* text;
    std::optional<int64_t> value;
  };
  // Blanks around the number and a single sign are accepted, but the rest must be digits to the
  // end. "12abc" is therefore refused, not read as 12, and a value one past the 64-bit maximum is
  // refused, not wrapped or capped.
  for (const IntCase& c : {IntCase{"42", 42}, IntCase{" -7 ", -7}, IntCase{"+8", 8}, IntCase{"007", 7},
                           IntCase{"12\r\n", 12}, IntCase{"\t3", 3}, IntCase{"", std::nullopt},
                           IntCase{"  ", std::nullopt}, IntCase{"1.0", std::nullopt}, IntCase{"1e3", std::nullopt},
                           IntCase{"12abc", std::nullopt}, IntCase{"abc", std::nullopt}, IntCase{"1 2", std::nullopt},
                           IntCase{"+-1", std::nullopt}, IntCase{"++1", std::nullopt}, IntCase{"-", std::nullopt},
                           IntCase{"0x10", std::nullopt}, IntCase{"9223372036854775807", INT64_MAX},
                           IntCase{"-9223372036854775808", INT64_MIN},
                           IntCase{"9223372036854775808", std::nullopt}}) {
    EXPECT_EQ(sl::ParseInt64(c.text), c.value) << c.text;
  }
  EXPECT_EQ(sl::ParseInt("2147483647"), 2147483647);
  // One above the largest int: the value fits in 64 bits but must not be narrowed.
  EXPECT_EQ(sl::ParseInt("2147483648"), std::nullopt);
  EXPECT_EQ(sl::ParseInt("-2147483648"), std::numeric_limits<int>::min());

  struct DoubleCase {
    const char* text;
    std::optional<double> value;
  };
  // Decimals and exponents are allowed here, but a decimal comma, hexadecimal and the words for
  // NaN and infinity are not. "1e999" is too large for a double and is refused instead of becoming
  // infinity.
  for (const DoubleCase& c : {DoubleCase{"1.5", 1.5}, DoubleCase{" -0.25 ", -0.25}, DoubleCase{"+3", 3.0},
                              DoubleCase{".5", 0.5}, DoubleCase{"5.", 5.0}, DoubleCase{"1e3", 1000.0},
                              DoubleCase{"1.234568E+07", 12345680.0}, DoubleCase{"1,5", std::nullopt},
                              DoubleCase{"nan", std::nullopt}, DoubleCase{"inf", std::nullopt},
                              DoubleCase{"Infinity", std::nullopt}, DoubleCase{"1e999", std::nullopt},
                              DoubleCase{"", std::nullopt}, DoubleCase{"1.5x", std::nullopt},
                              DoubleCase{"0x1p3", std::nullopt}}) {
    EXPECT_EQ(sl::ParseDouble(c.text), c.value) << c.text;
  }
  EXPECT_EQ(sl::ParseFloat("3.4e38"), 3.4e38f);
  EXPECT_EQ(sl::ParseFloat("3.5e38"), std::nullopt);  // beyond float
  EXPECT_EQ(sl::ParseFloat(" 123.4567 "), 123.4567f);
}

TEST(NumberText, HalfToEvenRoundingLooksAtTheExactValue) {
  struct Case {
    double value;
    int decimals;
    double expected;
  };
  // Only exact ties go to the even digit: 0.125 gives 0.12 and 0.375 gives 0.38. The float 12.345f
  // lies slightly above the half and goes up, while 1.005 is stored slightly below it and goes
  // down to 1.0. Very large values such as 1e300 must come through unchanged.
  for (const Case& c : {Case{0.125, 2, 0.12}, Case{0.375, 2, 0.38}, Case{static_cast<double>(12.345f), 2, 12.35},
                        Case{12.345, 2, 12.35} /* 12.3450000000000006... */, Case{2.5, 0, 2.0}, Case{3.5, 0, 4.0},
                        Case{-2.5, 0, -2.0}, Case{1.005, 2, 1.0}, Case{999.995, 2, 1000.0} /* 999.99500000000000454... */,
                        Case{999.999, 2, 1000.0}, Case{0.0, 2, 0.0}, Case{0.004, 2, 0.0}, Case{7.0, 2, 7.0},
                        Case{123.456, 0, 123.0}, Case{1e300, 2, 1e300}, Case{5e-324, 2, 0.0}}) {
    EXPECT_EQ(sl::RoundHalfEven(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;
  }
  // NaN is not equal to itself, so it needs its own check outside the table.
  EXPECT_TRUE(std::isnan(sl::RoundHalfEven(std::nan(""), 2)));
  // An equality test could not see this, because -0.0 == 0.0 holds.
  EXPECT_FALSE(std::signbit(sl::RoundHalfEven(-0.001, 2)));  // no negative zero for a money text
}

TEST(NumberText, FixedAndGeneralForms) {
  struct FixedCase {
    double value;
    int decimals;
    sl::Rounding rounding;
    const char* expected;
  };
  const auto away = sl::Rounding::HalfAwayFromZero;
  const auto even = sl::Rounding::HalfToEven;
  // The two modes differ only on exact ties: 2.5 gives 3 away from zero and 2 to even. A carry may
  // add a digit, as when 99.995 becomes 100.00. 1e21 is beyond the 64-bit integers, so its digits
  // cannot pass through one.
  for (const FixedCase& c : {FixedCase{1.5, 2, away, "1.50"}, FixedCase{0.125, 2, away, "0.13"},
                             FixedCase{0.125, 2, even, "0.12"}, FixedCase{-0.125, 2, away, "-0.13"},
                             FixedCase{-0.001, 2, away, "0.00"}, FixedCase{2.5, 0, away, "3"},
                             FixedCase{2.5, 0, even, "2"}, FixedCase{99.995, 2, away, "100.00"} /* 99.9950000000000045 */,
                             FixedCase{1e21, 1, away, "1000000000000000000000.0"}, FixedCase{0.0, 3, away, "0.000"},
                             FixedCase{1e-10, 2, away, "0.00"}}) {
    EXPECT_EQ(sl::FormatFixed(c.value, c.decimals, c.rounding), c.expected) << c.value;
  }
  struct GeneralCase {
    double value;
    int significant;
    const char* expected;
  };
  // The exponent is judged after rounding to the given digits. With 7 digits, 1234567 has exponent
  // 6 and stays plain, 12345678 has 7 and switches form, and 9999999.5 first rounds up to 1E+07.
  // On the small side 0.0001 stays plain and smaller values switch. Nine digits reveal that 0.1f
  // is not exactly 0.1.
  for (const GeneralCase& c : {GeneralCase{1.0, 7, "1"}, GeneralCase{0.5, 7, "0.5"}, GeneralCase{123.4567, 7, "123.4567"},
                               GeneralCase{12345678.0, 7, "1.234568E+07"}, GeneralCase{1234567.0, 7, "1234567"},
                               GeneralCase{9999999.5, 7, "1E+07"}, GeneralCase{0.0001, 7, "0.0001"},
                               GeneralCase{0.00001234, 7, "1.234E-05"}, GeneralCase{static_cast<double>(0.1f), 7, "0.1"},
                               GeneralCase{static_cast<double>(0.1f), 9, "0.100000001"}, GeneralCase{-42.0, 7, "-42"},
                               GeneralCase{0.0, 7, "0"}, GeneralCase{1e100, 15, "1E+100"}}) {
    EXPECT_EQ(sl::FormatGeneral(c.value, c.significant), c.expected) << c.value;
  }
}

}  // namespace
