/*
 * Builds formula values and converts them to text or C++ types. The factories set the type tag and
 * the one matching field; the readers check that tag first, so a mismatch gives an empty optional
 * rather than a stale default.
 */
#include "platform/expr/Value.h"

#include <cmath>
#include <limits>

#include "platform/core/NumberText.h"

namespace sl::expr {

Value Value::Integer(int64_t v) {
  Value out;
  out.type_ = Type::Integer;
  out.integer_ = v;
  return out;
}

Value Value::Decimal(double v) {
  Value out;
  out.type_ = Type::Decimal;
  out.decimal_ = v;
  return out;
}

Value Value::Boolean(bool v) {
  Value out;
  out.type_ = Type::Boolean;
  out.boolean_ = v;
  return out;
}

std::string Value::Text() const {
  switch (type_) {
    case Type::None: return {};
    case Type::Integer: return std::to_string(integer_);
    case Type::Decimal: return decimal_ == 0.0 ? "0" : DoubleToPlain(decimal_);  // no "-0"
    case Type::Boolean: return boolean_ ? "True" : "False";
  }
  return {};
}

std::optional<bool> Value::AsBoolean() const {
  if (type_ != Type::Boolean) return std::nullopt;
  return boolean_;
}

std::optional<int64_t> Value::AsInteger() const {
  if (type_ == Type::Integer) return integer_;
  // NaN must be turned away here: both range comparisons below are false for it, and the cast
  // would then be undefined.
  if (type_ != Type::Decimal || !std::isfinite(decimal_)) return std::nullopt;
  const double cut = std::trunc(decimal_);
  // 2^63 is exactly representable; anything at or beyond it does not fit.
  if (cut >= 9223372036854775808.0 || cut < -9223372036854775808.0) return std::nullopt;
  return static_cast<int64_t>(cut);
}

std::optional<int> Value::AsInt() const {
  const auto v = AsInteger();
  // The cut comes before the range check, so 2147483647.5 becomes 2147483647 and still fits, while
  // 2147483648 gives nothing.
  if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(*v);
}

std::optional<double> Value::AsDecimal() const {
  // Beyond 2^53 the widening may round: 9007199254740993 becomes 9007199254740992.
  if (type_ == Type::Integer) return static_cast<double>(integer_);
  if (type_ == Type::Decimal) return decimal_;
  return std::nullopt;
}

}  // namespace sl::expr
