#pragma once
// The value of a formula: a 64-bit integer, a decimal (double) or a boolean.
#include <cstdint>
#include <optional>
#include <string>

namespace sl::expr {

enum class Type { None, Integer, Decimal, Boolean };

class Value {
 public:
  Value() = default;
  static Value Integer(int64_t v);
  static Value Decimal(double v);
  static Value Boolean(bool v);

  Type GetType() const { return type_; }
  bool IsNumber() const { return type_ == Type::Integer || type_ == Type::Decimal; }

  // "True" / "False"; integers in decimal ("40", "-3"); decimals in the
  // shortest plain text that reads back to the same double, with no exponent
  // and no ".0" for whole values ("3.5", "4", "0.1", "-0.25"); empty for None.
  // Plain notation keeps "the digits before the first '.'" meaningful for
  // readers of the text however large the value.
  std::string Text() const;

  // Booleans only.
  std::optional<bool> AsBoolean() const;
  // Integers as they are; decimals cut toward zero (3.9 -> 3, -3.9 -> -3)
  // when the result fits; nothing for booleans and decimals out of range.
  std::optional<int64_t> AsInteger() const;
  // As AsInteger, and nothing when the value does not fit in an int.
  std::optional<int> AsInt() const;
  // Integers widened, decimals as they are; nothing for booleans.
  std::optional<double> AsDecimal() const;

  // Raw access for the evaluator.
  int64_t IntegerValue() const { return integer_; }
  double DecimalValue() const { return decimal_; }
  bool BooleanValue() const { return boolean_; }

 private:
  Type type_ = Type::None;
  int64_t integer_ = 0;
  double decimal_ = 0.0;
  bool boolean_ = false;
};

}  // namespace sl::expr
