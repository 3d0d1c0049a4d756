/*
 * Runs tables of formulas through Evaluate and checks the type, the text and the typed readers of
 * each result. Fill works one step earlier: it writes arguments into numbered placeholders, and
 * the filled string is then evaluated like any other formula. Bad input must come back as a result
 * with ok false and a message, never as an exception. The tests share no state, so their order
 * does not matter.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/expr/Expression.h"

namespace {

using sl::expr::Evaluate;
using sl::expr::Fill;
using sl::expr::Type;

// The type is listed beside the text because the text alone can hide it: 8/2 prints "4" but is a
// decimal.
struct Case {
  const char* formula;
  Type type;
  const char* text;
};

TEST(Expression, FormulasGiveTypedValuesAndTheirTexts) {
  // Some rows guard edges. 99999999999999999999 does not fit 64 bits and becomes a decimal. 0*-1.5
  // is negative zero in floating point, yet must print "0". 9007199254740993 is 2^53 + 1, which a
  // double would round to its neighbour, so integers have to be compared as integers. In !5>3 the
  // comparison binds tighter than the negation, giving !(5>3), and 1<2=true groups from the left.
  const std::vector<Case> cases = {
      // Integers stay integers; "/" always gives a decimal.
      {"4*10", Type::Integer, "40"},
      {"7/2", Type::Decimal, "3.5"},
      {"8/2", Type::Decimal, "4"},
      {"1/3", Type::Decimal, "0.3333333333333333"},
      {"7%3", Type::Integer, "1"},
      {"-7%3", Type::Integer, "-1"},
      {"7.5%2", Type::Decimal, "1.5"},
      {"2.5*2", Type::Decimal, "5"},
      {"0.1+0.2", Type::Decimal, "0.30000000000000004"},
      {"1e3", Type::Decimal, "1000"},
      {"1e20*10", Type::Decimal, "1000000000000000000000"},
      {".5", Type::Decimal, "0.5"},
      {"0*-1.5", Type::Decimal, "0"},
      {"9223372036854775807", Type::Integer, "9223372036854775807"},
      {"-9223372036854775808", Type::Integer, "-9223372036854775808"},
      {"99999999999999999999", Type::Decimal, "100000000000000000000"},
      // Precedence and grouping.
      {"2+3*4", Type::Integer, "14"},
      {"(2+3)*4", Type::Integer, "20"},
      {"10-4-3", Type::Integer, "3"},
      {"2*3%4", Type::Integer, "2"},
      {"-2*3", Type::Integer, "-6"},
      {"- -3", Type::Integer, "3"},
      {"+5", Type::Integer, "5"},
      {"-(2+3)", Type::Integer, "-5"},
      {"((((1))))", Type::Integer, "1"},
      {" 1 +\t2\n", Type::Integer, "3"},
      // Comparisons, both spellings of each.
      {"3>2", Type::Boolean, "True"},
      {"3<2", Type::Boolean, "False"},
      {"3>=3", Type::Boolean, "True"},
      {"3<=2.5", Type::Boolean, "False"},
      {"3=3", Type::Boolean, "True"},
      {"3==3.0", Type::Boolean, "True"},
      {"3<>3", Type::Boolean, "False"},
      {"3!=4", Type::Boolean, "True"},
      {"1+1=2", Type::Boolean, "True"},
      {"1<2=true", Type::Boolean, "True"},
      {"true=false", Type::Boolean, "False"},
      {"9007199254740993>9007199254740992", Type::Boolean, "True"},  // exact for integers
      // Logic in words (any case) and in symbols.
      {"true and false", Type::Boolean, "False"},
      {"true && false", Type::Boolean, "False"},
      {"TRUE Or FALSE", Type::Boolean, "True"},
      {"true || false", Type::Boolean, "True"},
      {"not true", Type::Boolean, "False"},
      {"!true", Type::Boolean, "False"},
      {"NOT 5 > 3", Type::Boolean, "False"},
      {"!5>3", Type::Boolean, "False"},
      {"not not true", Type::Boolean, "True"},
      {"true or true and false", Type::Boolean, "True"},    // AND binds tighter
      {"(true or true) and false", Type::Boolean, "False"},
      {"not false and false", Type::Boolean, "False"},      // NOT binds tighter than AND
      {"3>=3 and 3<5", Type::Boolean, "True"},
      {"3>=3 && 3<5 || 1>2", Type::Boolean, "True"},
      {"True", Type::Boolean, "True"},
  };
  for (const Case& c : cases) {
    const auto r = Evaluate(c.formula);
    // Fatal, because the value of a failed result has no meaning for the checks that follow.
    ASSERT_TRUE(r.ok) << c.formula << ": " << r.message;
    EXPECT_EQ(r.value.GetType(), c.type) << c.formula;
    EXPECT_EQ(r.Text(), c.text) << c.formula;
    EXPECT_TRUE(r.message.empty());
  }
}

TEST(Expression, BadFormulasReportAnErrorAndNeverThrow) {
  // The formula is a std::string since some cases are built by repetition. Just a fragment of the
  // message is compared, so the rest of its wording can change.
  struct Bad {
    std::string formula;
    const char* fragment;  // part of the message
  };
  // Whole-number overflow is an error, not a wrap or a silent switch to decimal. 3037000500
  // squared is 9223372037000250000, just above the limit of 9223372036854775807. With two minus
  // signs, 9223372036854775808 first becomes the lowest integer, and negating that goes one past
  // the highest. Nesting is limited for signs and negations as well as brackets.
  const std::vector<Bad> cases = {
      {"", "empty"},
      {"   ", "empty"},
      {"(1+2", "not closed"},
      {"1+2)", "')'"},
      {"()", "')'"},
      {"1+", "ends"},
      {"*2", "'*'"},
      {"1 2", "'2'"},
      {"1/0", "division by zero"},
      {"1/0.0", "division by zero"},
      {"5%0", "modulo by zero"},
      {"1.5%0.0", "modulo by zero"},
      {"true+1", "needs numbers"},
      {"-true", "needs a number"},
      {"1 and true", "true or false"},
      {"not 1", "true or false"},
      {"true<false", "needs numbers"},
      {"1=true", "cannot compare"},
      {"abs(1)", "unknown name 'abs'"},
      {"{0}+1", "unexpected character '{'"},
      {"1 # 2", "'#'"},
      {"1 & 2", "'&'"},
      {"1 | 2", "'|'"},
      {"5.", "cannot end with '.'"},
      {"1e999", "too large"},
      {"9223372036854775807+1", "too large for a whole number"},
      {"-9223372036854775807-2", "too large for a whole number"},
      {"3037000500*3037000500", "too large for a whole number"},
      {"--9223372036854775808", "too large for a whole number"},
      {"1e308*10", "too large"},
      {"穆", "unexpected character '穆'"},
      {"1 +\xFF", "unexpected character"},
      {std::string(70, '(') + "1" + std::string(70, ')'), "deeper than 64"},
      {std::string(100, '-') + "1", "deeper than 64"},
      {std::string(100, '!') + "true", "deeper than 64"},
      {std::string(5000, '1'), "longer than 4096"},
  };
  for (const Bad& c : cases) {
    sl::expr::Result r;
    // The result is declared outside the macro so that it can still be inspected after the call.
    ASSERT_NO_THROW(r = Evaluate(c.formula)) << c.formula;
    EXPECT_FALSE(r.ok) << c.formula;
    EXPECT_NE(r.message.find(c.fragment), std::string::npos) << c.formula << " gave: " << r.message;
    // A failed result reads as empty text and as no value in each reader, so a caller cannot
    // mistake an error for 0 or false.
    EXPECT_EQ(r.Text(), "");
    EXPECT_FALSE(r.AsBoolean().has_value());
    EXPECT_FALSE(r.AsInteger().has_value());
    EXPECT_FALSE(r.AsDecimal().has_value());
  }
  // Messages say where the fault is, counted in characters.
  EXPECT_NE(Evaluate("1 + 2 * )").message.find("at character 9"), std::string::npos);
  // Positions start at 1, so the stray bracket in the formula above is the ninth character. Here
  // the unknown name itself is reported, at its first character.
  EXPECT_NE(Evaluate("穆老师 + 1").message.find("at character 1"), std::string::npos);
  // A deep but allowed nesting is fine.
  EXPECT_TRUE(Evaluate(std::string(60, '(') + "1" + std::string(60, ')')).ok);
  // A long chain of operators is a loop, not recursion: no limit but the length.
  std::string chain = "1";
  while (chain.size() < 4000) chain += "+1";
  // The chain grows by two characters at a time from 1 to 4001, still under the 4096 limit. It
  // holds 4001 / 2 + 1 = 2001 ones, which is also their sum.
  EXPECT_EQ(Evaluate(chain).Text(), std::to_string(chain.size() / 2 + 1));
}

TEST(Expression, ReadersFollowTheTypeOfTheResult) {
  // An empty optional means that this reader must refuse the result. Numbers never read as
  // booleans, nor booleans as numbers.
  struct Reading {
    const char* formula;
    std::optional<bool> boolean;
    std::optional<int64_t> integer;
    std::optional<double> decimal;
  };
  // -7/2 is -3.5 and reads as -3, where rounding down would give -4. 1e19 lies beyond the 64-bit
  // range, so the integer reader gives nothing while the decimal one still works.
  for (const Reading& c : {Reading{"40", std::nullopt, 40, 40.0}, Reading{"7/2", std::nullopt, 3, 3.5},
                           Reading{"-7/2", std::nullopt, -3, -3.5},  // cut toward zero
                           Reading{"2.999", std::nullopt, 2, 2.999}, Reading{"3>2", true, std::nullopt, std::nullopt},
                           Reading{"1e19", std::nullopt, std::nullopt, 1e19}}) {
    const auto r = Evaluate(c.formula);
    ASSERT_TRUE(r.ok) << c.formula;
    EXPECT_EQ(r.AsBoolean(), c.boolean) << c.formula;
    EXPECT_EQ(r.AsInteger(), c.integer) << c.formula;
    EXPECT_EQ(r.AsDecimal(), c.decimal) << c.formula;
  }
  // AsInt has the narrower range of int: 3000000000 is refused instead of wrapped, while the
  // lowest int is still accepted.
  EXPECT_EQ(Evaluate("3000000000").AsInt(), std::nullopt);
  EXPECT_EQ(Evaluate("-2147483648").AsInt(), std::numeric_limits<int>::min());
}

TEST(Expression, FillPutsNumbersInSoTheyReadBackExactly) {
  // A null `result` marks a filled formula that must fail to evaluate.
  struct FillCase {
    const char* formula;
    std::vector<sl::expr::FillArg> args;
    const char* filled;
    const char* result;
  };
  // Negative arguments are put in brackets, so 10-{0} with -3 becomes 10-(-3) and gives 13. The
  // float 0.1f is written as 0.1, without the extra digits it would gain as a double. 1e21 is
  // written out in full. Text that holds a number is trimmed and treated as one, and other text
  // goes in unchanged and makes the evaluation fail. Doubled braces are no escape: the inner
  // placeholder is still filled.
  const std::vector<FillCase> cases = {
      {"{0}*10", {4}, "4*10", "40"},  // a schedule weight with four candidates
      {"{0}-{0}", {-3}, "(-3)-(-3)", "0"},
      {"10-{0}", {-3}, "10-(-3)", "13"},
      {"{0}*{1}", {2.5, -0.5}, "2.5*(-0.5)", "-1.25"},
      {"{0}+0", {0.1f}, "0.1+0", "0.1"},
      {"{0}>=3 and {0}<5", {3}, "3>=3 and 3<5", "True"},
      {"{0}>=3 and {0}<5", {5}, "5>=3 and 5<5", "False"},
      {"{0}", {true}, "True", "True"},
      {"{0}*2", {"12"}, "12*2", "24"},  // a number kept as text in a table
      {"{0}*2", {" -1.5 "}, "(-1.5)*2", "-3"},
      {"{0}", {std::numeric_limits<int64_t>::min()}, "(-9223372036854775808)", "-9223372036854775808"},
      {"{0}/1000*3", {1e21}, "1000000000000000000000/1000*3", "3000000000000000000"},
      {"{1}+{0}", {1, 2}, "2+1", "3"},
      {"{{0}}", {7}, "{7}", nullptr},
      {"{0:D2}", {7}, "{0:D2}", nullptr},  // only plain placeholders are filled
      {"{1}", {7}, "{1}", nullptr},        // no argument: left for the error
      {"{0}*2", {"12万"}, "12万*2", nullptr},
  };
  for (const FillCase& c : cases) {
    // Filling and evaluating are done separately here, so a wrong substitution shows up apart from
    // a wrong calculation.
    const std::string filled = Fill(c.formula, std::span<const sl::expr::FillArg>(c.args));
    EXPECT_EQ(filled, c.filled) << c.formula;
    const auto r = Evaluate(filled);
    if (c.result) {
      EXPECT_TRUE(r.ok) << filled << ": " << r.message;
      EXPECT_EQ(r.Text(), c.result) << filled;
    } else {
      EXPECT_FALSE(r.ok) << filled;
    }
  }
  // This overload takes the arguments directly, and a zero that arrives as an argument is refused
  // just like one written in the formula.
  EXPECT_EQ(Evaluate("{0}/{1}", {7, 2}).Text(), "3.5");
  EXPECT_FALSE(Evaluate("{0}/{1}", {7, 0}).ok);
}

TEST(Expression, DecimalTextsReadBackToTheSameValue) {
  // Callers read the text of a result again (as a decimal, or its digits
  // before the first '.'), so the text must hold the exact value.
  for (const char* f : {"1/3", "2/3*1000000", "1e-7*3", "123456789.125", "1e300/7", "-5/9"}) {
    const auto r = Evaluate(f);
    ASSERT_TRUE(r.ok) << f;
    const std::string text = r.Text();
    // An exponent would break callers that take the digits before the point: 1.5e300 would be read
    // as 1.
    EXPECT_EQ(text.find('e'), std::string::npos) << text;
    // The comparison is exact, with no tolerance, so the text must carry enough digits to give
    // back the same double.
    EXPECT_EQ(Evaluate(text).AsDecimal(), r.AsDecimal()) << text;
  }
}

}  // namespace
