#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Format.h"
#include "platform/core/Log.h"

namespace {

// One template, its arguments and the full text expected. The arguments sit in a vector because
// their number differs from case to case, including none.
struct FormatCase {
  const char* tmpl;
  std::vector<sl::FormatArg> args;
  const char* expected;
};

// Sends log lines to the capture instead of the console during a test. Clearing the capture at the
// start keeps lines from an earlier test out of the searches, and TearDown turns the console back
// on for the tests that follow.
class FormatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sl::Log::SetConsoleEnabled(false);
    sl::Log::SetCaptureEnabled(true);
    sl::Log::ClearCaptured();
  }
  void TearDown() override {
    sl::Log::SetCaptureEnabled(false);
    sl::Log::SetConsoleEnabled(true);
  }
};

TEST_F(FormatTest, TemplatesAndSpecifiersGiveTheGameTexts) {
  // Some results depend on the order of steps. A percent pattern multiplies first, so 0.255
  // becomes 25.5 and then 26%. A trailing comma divides by a thousand, so 12345 gives 12. Sections
  // separated by semicolons serve positive, negative and zero values, and the choice respects
  // rounding: -0.04 at one decimal is zero and takes the third. G3 turns 1234.5 into 1.23E+03
  // because four whole digits do not fit in three.
  const std::vector<FormatCase> cases = {
      // Plain placeholders, repeated and out of order.
      {"{0}.{1}", {10086, "PlayerProfile"}, "10086.PlayerProfile"},
      {"{1}-{0}-{1}", {"a", "b"}, "b-a-b"},
      {"{0}达到{1}后解锁", {"唱功", 30}, "唱功达到30后解锁"},
      {"[{0}][{1}] {2}{4}{3}{4}", {"t", "Log", "msg", "stack", "\n"}, "[t][Log] msg\nstack\n"},
      {"no placeholders", {}, "no placeholders"},
      {"", {1}, ""},
      // Zero-padded integers: the stamina clock and the fans-task countdown.
      {"{0:D2}:{1:D2}", {4, 7}, "04:07"},
      {"{0:D2}:{1:D2}", {125, 0}, "125:00"},
      {"{0:D3}", {-5}, "-005"},
      {"{0:d2}", {3}, "03"},
      {"{0:D}", {42}, "42"},
      {"剩余 {0:00}:{1:00}", {4, 7}, "剩余 04:07"},
      {"{0:D2}", {2.5}, "03"},  // a decimal is rounded half away first
      // Fixed decimals, half away from zero on the exact value.
      {"{0:F2}", {1.5}, "1.50"},
      {"{0:F2}", {0.125}, "0.13"},
      {"{0:F2}", {-0.125}, "-0.13"},
      {"{0:F2}", {2.675}, "2.67"},  // 2.675 is really 2.67499999...
      {"{0:F0}", {2.5}, "3"},
      {"{0:F0}", {-0.4}, "0"},  // no "-0"
      {"{0:F}", {3}, "3.00"},
      {"{0:F1}", {1.5f}, "1.5"},
      {"{0:F3}", {0.9999}, "1.000"},
      // Thousands.
      {"{0:N0}", {12345}, "12,345"},
      {"{0:N2}", {-1234567.891}, "-1,234,567.89"},
      {"{0:N0}", {999}, "999"},
      // Custom numeric patterns.
      {"{0:0.00}", {1.5}, "1.50"},
      {"{0:0.00}", {1.005}, "1.00"},  // 1.00499999...
      {"{0:0.##}", {1.5}, "1.5"},
      {"{0:0.##}", {2.0}, "2"},
      {"{0:0.##}", {0.125}, "0.13"},
      {"{0:#.##}", {0.0}, ""},
      {"{0:#,##0}", {1234567}, "1,234,567"},
      {"{0:#,##0}", {-1234}, "-1,234"},
      {"{0:0,000}", {5}, "0,005"},
      {"{0:0.00}", {-0.001}, "0.00"},  // no "-0.00"
      {"{0:#,##0.0}", {1234.56}, "1,234.6"},
      {"{0:000}", {7}, "007"},
      {"{0:00}", {123}, "123"},
      {"{0:0%}", {0.255}, "26%"},
      {"{0:0,}", {12345}, "12"},
      {"{0:.00}", {0.5}, ".50"},
      {"{0:0.0'万'}", {12.34}, "12.3万"},
      {"{0:0;(0);零}", {-5}, "(5)"},
      {"{0:0;(0);零}", {0}, "零"},
      {"{0:0;(0);零}", {5}, "5"},
      {"{0:0.0;(0.0);零}", {-0.04}, "零"},
      // General forms: 7 digits for floats, 15 for doubles, integers in full.
      {"{0}", {0.1f}, "0.1"},
      {"{0}", {0.1 + 0.2}, "0.3"},
      {"{0}", {12345678.0f}, "1.234568E+07"},
      {"{0}", {1e20}, "1E+20"},
      {"{0}", {0.5}, "0.5"},
      {"{0}", {-3.0}, "-3"},
      {"{0:G3}", {1234.5}, "1.23E+03"},
      {"{0:g3}", {1234.5}, "1.23e+03"},
      {"{0:G}", {0.00001}, "1E-05"},
      {"{0:R}", {0.1}, "0.1"},
      {"{0:R}", {0.1f}, "0.1"},
      {"{0}", {std::numeric_limits<int64_t>::min()}, "-9223372036854775808"},
      {"{0}", {std::numeric_limits<uint64_t>::max()}, "18446744073709551615"},
      {"{0}", {true}, "True"},
      {"{0:D2}", {"text ignores formats"}, "text ignores formats"},
      // Alignment counts code points.
      {"[{0,5}]", {42}, "[   42]"},
      {"[{0,-5}]", {"穆老师"}, "[穆老师  ]"},
      {"[{0,3:D2}]", {7}, "[ 07]"},
      {"[{0,1}]", {"long"}, "[long]"},
      // Escapes.
      {"{{0}}", {1}, "{0}"},
      {"{{{0}}}", {1}, "{1}"},
      {"<sprite={0}>{1}：{2}", {5, "小明", "好听"}, "<sprite=5>小明：好听"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sl::Format(c.tmpl, std::span<const sl::FormatArg>(c.args)), c.expected) << "template: " << c.tmpl;
  }
  // Checked once after the whole table: a valid template must not log a formatting warning.
  EXPECT_FALSE(sl::Log::CapturedContains("Format:", sl::LogLevel::Warning));
}

TEST_F(FormatTest, MalformedPlaceholdersStayLiteralAndWarnOncePerTemplate) {
  // A bad placeholder is copied as it stands and reading goes on, so later good ones still work.
  // In "{0 {0}" the first brace stays as text and the second placeholder gives 5. Keep the
  // templates distinct, since a repeated one would log no warning and fail the check below.
  const std::vector<FormatCase> cases = {
      {"a {1} b", {"x"}, "a {1} b"},              // index past the arguments
      {"{0} {3}", {"x"}, "x {3}"},                // the good part still works
      {"{x} {0}", {"y"}, "{x} y"},                // not an index
      {"{0", {"y"}, "{0"},                        // never closed
      {"{0:D2", {5}, "{0:D2"},                    // format never closed
      {"{} {0}", {"y"}, "{} y"},                  // empty
      {"a } b {0}", {"y"}, "a } b y"},            // lone closing brace
      {"{0:Q2}", {5}, "{0:Q2}"},                  // unknown standard format
      {"{0:F100}", {5}, "{0:F100}"},              // precision out of range
      {"{0,x}", {5}, "{0,x}"},                    // bad alignment
      {"{0,100000}", {5}, "{0,100000}"},          // alignment too wide
      {"{-1}", {5}, "{-1}"},
      {"{0 {0}", {5}, "{0 5"},
      {"{99999999999999999999}", {5}, "{99999999999999999999}"},
  };
  for (const auto& c : cases) {
    // Clearing here ties the warning found below to this template and not to an earlier one.
    sl::Log::ClearCaptured();
    EXPECT_EQ(sl::Format(c.tmpl, std::span<const sl::FormatArg>(c.args)), c.expected) << "template: " << c.tmpl;
    EXPECT_TRUE(sl::Log::CapturedContains(c.tmpl, sl::LogLevel::Warning)) << "template: " << c.tmpl;
  }
  // The same broken template shown again (say, every frame) is not logged again.
  sl::Log::ClearCaptured();
  // This relies on the loop above having formatted the same template already. Clearing the capture
  // does not make the formatter forget that it has warned.
  EXPECT_EQ(sl::Format("a {1} b", {"x"}), "a {1} b");
  EXPECT_FALSE(sl::Log::CapturedContains("a {1} b"));
}

TEST_F(FormatTest, ArgumentTextsAreNeverReadAsTemplates) {
  // A player who names themselves "{0}{1}" must not change the text.
  EXPECT_EQ(sl::Format("欢迎{0}进入直播间", {"{0}{1}{{"}), "欢迎{0}{1}{{进入直播间");
  EXPECT_EQ(sl::ReplaceLiteral("系统：{0}进入直播间", "{0}", "{1}}{"), "系统：{1}}{进入直播间");
  EXPECT_EQ(sl::ReplaceLiteral("{0}和{0}", "{0}", "甲"), "甲和甲");
  // The search is for the exact text "{0}", with no notion of formats or escapes: "{0:D2}" does
  // not match, while the inside of "{{0}}" does and leaves one brace on each side.
  EXPECT_EQ(sl::ReplaceLiteral("{0:D2} {{0}}", "{0}", "x"), "{0:D2} {x}");
  // An empty search text would match at every position, so the input comes back unchanged.
  EXPECT_EQ(sl::ReplaceLiteral("abc", "", "x"), "abc");
  // The search resumes after the inserted text. The first "aa" becomes "a" and the last "a" is
  // left, giving "aa"; reading the result again would shrink it to "a".
  EXPECT_EQ(sl::ReplaceLiteral("aaa", "aa", "a"), "aa");
  EXPECT_FALSE(sl::Log::CapturedContains("Format:"));
}

TEST_F(FormatTest, FormatValueRefusesWhatItDoesNotKnow) {
  std::string out = "kept";
  EXPECT_FALSE(sl::FormatValue(5, "X9", out));
  // A refused format must leave the output untouched, so a caller can keep its earlier text.
  EXPECT_EQ(out, "kept");
  EXPECT_TRUE(sl::FormatValue(5, "D3", out));
  EXPECT_EQ(out, "005");
  // Infinity has no digits to round, so it succeeds with a word and the precision has no effect.
  EXPECT_TRUE(sl::FormatValue(std::numeric_limits<double>::infinity(), "F2", out));
  EXPECT_EQ(out, "Infinity");
}

}  // namespace
