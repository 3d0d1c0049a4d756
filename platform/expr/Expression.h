#pragma once
// The evaluator for formulas in table cells, such as "{0}*10" for a schedule
// weight or "{0}>=3 and {0}<5" for a story branch.
//
// Grammar, loosest binding first:
//   or       OR  ||
//   and      AND &&
//   not      NOT !          (prefix; "NOT {0} > 3" is NOT ({0} > 3))
//   equality =  ==  <>  !=
//   compare  <  >  <=  >=
//   sum      +  -
//   product  *  /  %
//   sign     -  +           (prefix)
//   primary  integer ("40"), decimal ("3.5", ".5", "1e3"), true, false,
//            ( ... )
// Words (AND, OR, NOT, TRUE, FALSE) are read in any case. Blanks, tabs and
// line breaks between tokens are ignored.
//
// Types: integers stay 64-bit integers under + - * and %; "/" always gives a
// decimal (7/2 is 3.5, 8/2 is the decimal 4); a decimal on either side makes
// the result decimal. Comparisons give booleans; = and <> also compare two
// booleans. AND, OR and NOT take booleans only, arithmetic and < > take
// numbers only. Division or modulo by zero, an integer overflow and a
// decimal that is no longer finite are errors, as are both sides of AND / OR
// when either is wrong (the right side is checked even when the left decides).
//
// Evaluate never throws. A bad formula gives a Result with ok false and a
// message saying what and where; the caller logs it with the formula.
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/Format.h"
#include "platform/expr/Value.h"

namespace sl::expr {

// Longer formulas are refused before they are read; deeper nesting of
// parentheses and prefix operators is refused while reading, so a hostile
// cell cannot exhaust the stack.
inline constexpr size_t kMaxFormulaLength = 4096;
inline constexpr int kMaxNesting = 64;

struct Result {
  bool ok = false;
  std::string message;  // empty when ok
  Value value;

  // The value's text ("True", "40", "3.5"); empty when not ok.
  std::string Text() const { return ok ? value.Text() : std::string(); }
  std::optional<bool> AsBoolean() const { return ok ? value.AsBoolean() : std::nullopt; }
  std::optional<int64_t> AsInteger() const { return ok ? value.AsInteger() : std::nullopt; }
  std::optional<int> AsInt() const { return ok ? value.AsInt() : std::nullopt; }
  std::optional<double> AsDecimal() const { return ok ? value.AsDecimal() : std::nullopt; }
};

Result Evaluate(std::string_view formula);

// The arguments of Fill: numbers, booleans or texts (see sl::FormatArg).
using FillArg = sl::FormatArg;

// Puts argument i in place of every literal "{i}" of the formula; nothing
// else is interpreted, and a placeholder without argument stays (and then
// fails to evaluate). Numbers are written so that the evaluator reads them
// back exactly and a negative one cannot merge with an operator before it:
// -3 becomes "(-3)", 2.5 "2.5", a float 0.1f "0.1". A text that is a number
// is written as that number; any other text goes in as it is.
std::string Fill(std::string_view formula, std::initializer_list<FillArg> args);
std::string Fill(std::string_view formula, std::span<const FillArg> args);

// Fill, then Evaluate.
Result Evaluate(std::string_view formula, std::initializer_list<FillArg> args);

}  // namespace sl::expr
