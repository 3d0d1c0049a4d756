/*
 * Fills numbered placeholders in a formula and evaluates it to a whole number, a decimal or a
 * boolean, or to an error message. Evaluator first turns the text into tokens closed by an End
 * token, then computes while it parses: from ParseOr down to ParsePrimary, each level of
 * precedence gets its operands from the next tighter one. No tree is built, so both sides of a
 * binary operator are evaluated. The shared failed_ flag stops the loops after an error. An
 * Evaluator serves one Run, since its tokens and position are not reset.
 */
#include "platform/expr/Expression.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/NumberText.h"
#include "platform/core/Utf8.h"

namespace sl::expr {
namespace {

enum class Tok {
  Integer, Decimal, True, False,
  Plus, Minus, Star, Slash, Percent, LParen, RParen,
  Eq, Ne, Lt, Gt, Le, Ge, And, Or, Not,
  End
};

// text is a view into the formula, so the formula must outlive the tokens. The End token has an
// empty text, which is why ParsePrimary gives it a message of its own.
struct Token {
  Tok kind = Tok::End;
  size_t offset = 0;  // byte offset in the formula
  std::string_view text;
  uint64_t magnitude = 0;  // integers
  double decimal = 0.0;    // decimals
};

// This is 9223372036854775808, one more than int64_t can hold. LexNumber still accepts it as an
// Integer so that ParseSign can build the smallest int64_t from it.
constexpr uint64_t kTwoTo63 = uint64_t{1} << 63;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsNamePart(char c) { return IsNameStart(c) || IsDigit(c); }

// Folds only `a`, and only ASCII letters, so `b` must be given in lower case.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != b[i]) return false;
  }
  return true;
}

class Evaluator {
 public:
  explicit Evaluator(std::string_view formula) : formula_(formula) {}

  Result Run() {
    Result result;
    if (formula_.size() > kMaxFormulaLength) {
      result.message = "the formula is longer than " + std::to_string(kMaxFormulaLength) + " characters";
      return result;
    }
    if (utf8::Trim(formula_).empty()) {
      result.message = "the formula is empty";
      return result;
    }
    if (Lex()) {
      Value v = ParseOr();
      // ParseOr stops at the first token it cannot use, so anything but End here is an error: "1
      // 2" stops at the 2 and "1)" at the parenthesis.
      if (!failed_ && Peek().kind != Tok::End) {
        Fail(Peek().kind == Tok::RParen ? "')' without '('" : "unexpected '" + std::string(Peek().text) + "'",
             Peek());
      }
      if (!failed_) {
        result.ok = true;
        result.value = v;
        return result;
      }
    }
    result.message = message_;
    return result;
  }

 private:
  // ---- lexing ----

  std::string Where(size_t offset) const {
    // Offsets are in bytes, but the message counts code points from 1: in "1 + $" the $ is at byte
    // 4 and is reported as character 5.
    return " at character " + std::to_string(utf8::CodePointCount(formula_.substr(0, offset)) + 1);
  }

  bool LexFail(std::string what, size_t offset) {
    failed_ = true;
    message_ = std::move(what) + Where(offset);
    return false;
  }

  void Push(Tok kind, size_t offset, size_t length) {
    Token t;
    t.kind = kind;
    t.offset = offset;
    t.text = formula_.substr(offset, length);
    tokens_.push_back(t);
  }

  bool LexNumber(size_t& i) {
    const std::string_view f = formula_;
    const size_t start = i;
    bool isDecimal = false;
    while (i < f.size() && IsDigit(f[i])) ++i;
    if (i < f.size() && f[i] == '.') {
      // A digit must follow the point, so "5." is refused. ".5" passes: Lex lets it in and the
      // digit loop above takes nothing.
      if (i + 1 >= f.size() || !IsDigit(f[i + 1])) return LexFail("a number cannot end with '.'", i);
      isDecimal = true;
      ++i;
      while (i < f.size() && IsDigit(f[i])) ++i;
    }
    if (i < f.size() && (f[i] == 'e' || f[i] == 'E')) {
      // An exponent is taken only when a digit follows it. "2e3" becomes the decimal 2000; in "2e"
      // the number stays 2 and Lex then meets the unknown name 'e'.
      size_t j = i + 1;
      if (j < f.size() && (f[j] == '+' || f[j] == '-')) ++j;
      if (j < f.size() && IsDigit(f[j])) {
        isDecimal = true;
        i = j;
        while (i < f.size() && IsDigit(f[i])) ++i;
      }
    }
    Token t;
    t.offset = start;
    t.text = f.substr(start, i - start);
    const char* b = t.text.data();
    const char* e = b + t.text.size();
    // Whole numbers up to 2^63 stay exact. A larger one, such as 9223372036854775809, fails the
    // test inside and is read below as a decimal, which may round it.
    if (!isDecimal) {
      auto r = std::from_chars(b, e, t.magnitude);
      if (r.ec == std::errc() && t.magnitude <= kTwoTo63) {
        t.kind = Tok::Integer;  // 2^63 itself only makes sense after a minus
        tokens_.push_back(t);
        return true;
      }
    }
    auto r = std::from_chars(b, e, t.decimal, std::chars_format::general);
    if (r.ec != std::errc() || !std::isfinite(t.decimal)) return LexFail("the number '" + std::string(t.text) + "' is too large", start);
    t.kind = Tok::Decimal;
    tokens_.push_back(t);
    return true;
  }

  bool Lex() {
    const std::string_view f = formula_;
    size_t i = 0;
    while (i < f.size()) {
      const char c = f[i];
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        ++i;
        continue;
      }
      if (IsDigit(c) || (c == '.' && i + 1 < f.size() && IsDigit(f[i + 1]))) {
        if (!LexNumber(i)) return false;
        continue;
      }
      if (IsNameStart(c)) {
        const size_t start = i;
        while (i < f.size() && IsNamePart(f[i])) ++i;
        const std::string_view name = f.substr(start, i - start);
        // Words share their kinds with the symbols, so the parser sees no difference between "and"
        // and "&&"; the token's text keeps the spelling for messages.
        Tok kind;
        if (EqualsNoCase(name, "true")) kind = Tok::True;
        else if (EqualsNoCase(name, "false")) kind = Tok::False;
        else if (EqualsNoCase(name, "and")) kind = Tok::And;
        else if (EqualsNoCase(name, "or")) kind = Tok::Or;
        else if (EqualsNoCase(name, "not")) kind = Tok::Not;
        else return LexFail("unknown name '" + std::string(name) + "'", start);
        Push(kind, start, i - start);
        continue;
      }
      const char n = i + 1 < f.size() ? f[i + 1] : '\0';
      auto two = [&](Tok kind) {
        Push(kind, i, 2);
        i += 2;
      };
      auto one = [&](Tok kind) {
        Push(kind, i, 1);
        i += 1;
      };
      switch (c) {
        case '+': one(Tok::Plus); break;
        case '-': one(Tok::Minus); break;
        case '*': one(Tok::Star); break;
        case '/': one(Tok::Slash); break;
        case '%': one(Tok::Percent); break;
        case '(': one(Tok::LParen); break;
        case ')': one(Tok::RParen); break;
        // A single = means the same as ==, and <> the same as !=. The next character is checked
        // before a one-character token is made, or "<=" would split into < and =.
        case '=': n == '=' ? two(Tok::Eq) : one(Tok::Eq); break;
        case '!': n == '=' ? two(Tok::Ne) : one(Tok::Not); break;
        case '<':
          if (n == '>') two(Tok::Ne);
          else if (n == '=') two(Tok::Le);
          else one(Tok::Lt);
          break;
        case '>': n == '=' ? two(Tok::Ge) : one(Tok::Gt); break;
        case '&':
          if (n != '&') return LexFail("unexpected character '&' (did you mean '&&'?)", i);
          two(Tok::And);
          break;
        case '|':
          if (n != '|') return LexFail("unexpected character '|' (did you mean '||'?)", i);
          two(Tok::Or);
          break;
        default: {
          // Decodes the whole code point, so the message shows the full character and not just its
          // first byte.
          size_t next = i;
          const char32_t cp = utf8::DecodeNext(f, next);
          return LexFail("unexpected character '" + utf8::Encode(cp) + "'", i);
        }
      }
    }
    Token end;
    end.kind = Tok::End;
    end.offset = f.size();
    tokens_.push_back(end);
    return true;
  }

  // ---- parsing and evaluation ----

  const Token& Peek() const { return tokens_[pos_]; }
  // Never moves past End, so Peek always has a token to return. The references stay usable while
  // operands are parsed, because tokens_ no longer grows once Lex is done.
  const Token& Take() { return tokens_[pos_ < tokens_.size() - 1 ? pos_++ : pos_]; }

  // Keeps the first error and ignores later ones. The Value returned is only a filler, so callers
  // test failed_ before they use an operand.
  Value Fail(const std::string& what, const Token& at) {
    if (!failed_) {
      failed_ = true;
      message_ = what + Where(at.offset);
    }
    return {};
  }

  // Bounds the recursion caused by parentheses, "not" and signs, and with it the stack used.
  // Chains such as 1 + 1 + 1 are loops and cost no depth. Callers lower depth_ after the nested
  // parse; when this returns false they need not, as the evaluation is over.
  bool Enter(const Token& at) {
    if (++depth_ > kMaxNesting) {
      Fail("the formula nests deeper than " + std::to_string(kMaxNesting) + " levels", at);
      return false;
    }
    return true;
  }

  Value ParseOr() {
    Value left = ParseAnd();
    while (!failed_ && Peek().kind == Tok::Or) {
      const Token& op = Take();
      // The right side is parsed even when the left already decides the result, because parsing is
      // also what moves past its tokens. So "true or 1/0 > 0" fails with a division by zero.
      Value right = ParseAnd();
      if (failed_) break;
      if (left.GetType() != Type::Boolean || right.GetType() != Type::Boolean) {
        return Fail("'" + std::string(op.text) + "' needs true or false on both sides", op);
      }
      left = Value::Boolean(left.BooleanValue() || right.BooleanValue());
    }
    return left;
  }

  Value ParseAnd() {
    Value left = ParseNot();
    while (!failed_ && Peek().kind == Tok::And) {
      const Token& op = Take();
      Value right = ParseNot();
      if (failed_) break;
      // Numbers do not count as truth values: "1 and true" fails here.
      if (left.GetType() != Type::Boolean || right.GetType() != Type::Boolean) {
        return Fail("'" + std::string(op.text) + "' needs true or false on both sides", op);
      }
      left = Value::Boolean(left.BooleanValue() && right.BooleanValue());
    }
    return left;
  }

  Value ParseNot() {
    if (Peek().kind != Tok::Not) return ParseEquality();
    const Token& op = Take();
    if (!Enter(op)) return {};
    // "not" binds looser than the comparisons, so "not 1 = 2" negates the whole of 1 = 2 and gives
    // true. The recursion allows "not not true".
    Value v = ParseNot();
    --depth_;
    if (failed_) return {};
    if (v.GetType() != Type::Boolean) return Fail("'" + std::string(op.text) + "' needs true or false", op);
    return Value::Boolean(!v.BooleanValue());
  }

  // Both values must be numbers, which the callers check first. Two integers are compared as
  // integers, since as doubles 2^53 + 1 and 2^53 would come out equal.
  static int Compare(const Value& a, const Value& b) {
    if (a.GetType() == Type::Integer && b.GetType() == Type::Integer) {
      return a.IntegerValue() < b.IntegerValue() ? -1 : (a.IntegerValue() > b.IntegerValue() ? 1 : 0);
    }
    const double x = *a.AsDecimal(), y = *b.AsDecimal();
    return x < y ? -1 : (x > y ? 1 : 0);
  }

  Value ParseEquality() {
    Value left = ParseComparison();
    // Chains run from left to right, with the boolean result as the next left side: "1 = 1 = true"
    // is true, while "1 = 1 = 1" fails for comparing a boolean with a number.
    while (!failed_ && (Peek().kind == Tok::Eq || Peek().kind == Tok::Ne)) {
      const Token& op = Take();
      Value right = ParseComparison();
      if (failed_) break;
      bool equal;
      if (left.IsNumber() && right.IsNumber()) {
        equal = Compare(left, right) == 0;
      } else if (left.GetType() == Type::Boolean && right.GetType() == Type::Boolean) {
        equal = left.BooleanValue() == right.BooleanValue();
      } else {
        return Fail("'" + std::string(op.text) + "' cannot compare true or false with a number", op);
      }
      left = Value::Boolean(op.kind == Tok::Eq ? equal : !equal);
    }
    return left;
  }

  Value ParseComparison() {
    Value left = ParseSum();
    while (!failed_ && (Peek().kind == Tok::Lt || Peek().kind == Tok::Gt || Peek().kind == Tok::Le ||
                        Peek().kind == Tok::Ge)) {
      const Token& op = Take();
      Value right = ParseSum();
      if (failed_) break;
      // This also ends chains such as "1 < 2 < 3", where the left side is already a boolean at the
      // second operator.
      if (!left.IsNumber() || !right.IsNumber()) return Fail("'" + std::string(op.text) + "' needs numbers on both sides", op);
      const int c = Compare(left, right);
      bool r = false;
      switch (op.kind) {
        case Tok::Lt: r = c < 0; break;
        case Tok::Gt: r = c > 0; break;
        case Tok::Le: r = c <= 0; break;
        default: r = c >= 0; break;
      }
      left = Value::Boolean(r);
    }
    return left;
  }

  Value Arithmetic(const Token& op, const Value& a, const Value& b) {
    if (!a.IsNumber() || !b.IsNumber()) return Fail("'" + std::string(op.text) + "' needs numbers on both sides", op);
    if (op.kind == Tok::Slash || op.kind == Tok::Percent) {
      // Must come before the integer branch, where x % 0 would be undefined behaviour. It catches
      // decimal zeros as well.
      if (*b.AsDecimal() == 0.0) return Fail(op.kind == Tok::Slash ? "division by zero" : "modulo by zero", op);
    }
    // Division always takes the decimal path: 7 / 2 is 3.5 and 6 / 2 is the decimal 3. The other
    // operators stay whole when both sides are; one decimal side makes the result decimal, so 1 +
    // 0.5 is 1.5.
    if (op.kind != Tok::Slash && a.GetType() == Type::Integer && b.GetType() == Type::Integer) {
      const int64_t x = a.IntegerValue(), y = b.IntegerValue();
      int64_t r = 0;
      bool overflow = false;
      switch (op.kind) {
        case Tok::Plus: overflow = __builtin_add_overflow(x, y, &r); break;
        case Tok::Minus: overflow = __builtin_sub_overflow(x, y, &r); break;
        case Tok::Star: overflow = __builtin_mul_overflow(x, y, &r); break;
        default: r = y == -1 ? 0 : x % y; break;  // INT64_MIN % -1 would trap
      }
      if (overflow) return Fail("the result of '" + std::string(op.text) + "' is too large for a whole number", op);
      return Value::Integer(r);
    }
    const double x = *a.AsDecimal(), y = *b.AsDecimal();
    double r = 0.0;
    switch (op.kind) {
      case Tok::Plus: r = x + y; break;
      case Tok::Minus: r = x - y; break;
      case Tok::Star: r = x * y; break;
      case Tok::Slash: r = x / y; break;
      // fmod takes the sign of the left side, as the integer % does: -7.5 % 2 is -1.5 and -7 % 3
      // is -1.
      default: r = std::fmod(x, y); break;
    }
    // Together with the same test in LexNumber this keeps infinity and NaN out of later steps, so
    // Compare can order any two decimals it gets.
    if (!std::isfinite(r)) return Fail("the result of '" + std::string(op.text) + "' is too large", op);
    return Value::Decimal(r);
  }

  Value ParseSum() {
    Value left = ParseProduct();
    while (!failed_ && (Peek().kind == Tok::Plus || Peek().kind == Tok::Minus)) {
      const Token& op = Take();
      Value right = ParseProduct();
      if (failed_) break;
      // Folding inside the loop groups to the left: 10 - 4 - 3 is 6 - 3, which is 3.
      left = Arithmetic(op, left, right);
    }
    return left;
  }

  Value ParseProduct() {
    Value left = ParseSign();
    while (!failed_ && (Peek().kind == Tok::Star || Peek().kind == Tok::Slash || Peek().kind == Tok::Percent)) {
      const Token& op = Take();
      Value right = ParseSign();
      if (failed_) break;
      left = Arithmetic(op, left, right);
    }
    return left;
  }

  Value ParseSign() {
    const Tok kind = Peek().kind;
    if (kind != Tok::Minus && kind != Tok::Plus) return ParsePrimary();
    const Token& op = Take();
    // The smallest 64-bit integer can only be written as a minus before 2^63.
    if (kind == Tok::Minus && Peek().kind == Tok::Integer && Peek().magnitude == kTwoTo63) {
      Take();
      return Value::Integer(std::numeric_limits<int64_t>::min());
    }
    if (!Enter(op)) return {};
    // A sign binds tighter than * and may repeat: "2 * -3" is -6 and "--5" is 5.
    Value v = ParseSign();
    --depth_;
    if (failed_) return {};
    if (!v.IsNumber()) return Fail("'" + std::string(op.text) + "' needs a number", op);
    if (kind == Tok::Plus) return v;
    if (v.GetType() == Type::Decimal) return Value::Decimal(-v.DecimalValue());
    // The smallest int64_t has no positive counterpart, and negating it would overflow.
    // "--9223372036854775808" ends here.
    if (v.IntegerValue() == std::numeric_limits<int64_t>::min()) return Fail("the result of '-' is too large for a whole number", op);
    return Value::Integer(-v.IntegerValue());
  }

  Value ParsePrimary() {
    const Token& t = Take();
    switch (t.kind) {
      case Tok::Integer:
        // Without a minus directly before it, 2^63 does not fit int64_t and becomes a decimal.
        // That holds for "-(9223372036854775808)" too, which gives a negative decimal.
        if (t.magnitude == kTwoTo63) return Value::Decimal(static_cast<double>(t.magnitude));
        return Value::Integer(static_cast<int64_t>(t.magnitude));
      case Tok::Decimal: return Value::Decimal(t.decimal);
      case Tok::True: return Value::Boolean(true);
      case Tok::False: return Value::Boolean(false);
      case Tok::LParen: {
        if (!Enter(t)) return {};
        Value v = ParseOr();
        --depth_;
        if (failed_) return {};
        // Reported at the opening parenthesis and not where the parser stopped: "(1 + 2" fails at
        // character 1.
        if (Peek().kind != Tok::RParen) return Fail("'(' is not closed", t);
        Take();
        return v;
      }
      case Tok::End: return Fail("the formula ends where a value is expected", t);
      case Tok::RParen: return Fail("')' where a value is expected", t);
      default: return Fail("'" + std::string(t.text) + "' where a value is expected", t);
    }
  }

  std::string_view formula_;
  std::vector<Token> tokens_;
  size_t pos_ = 0;
  int depth_ = 0;
  bool failed_ = false;
  std::string message_;
};

// Keeps a minus sign together with its number: -3 put into "5-{0}" gives "5-(-3)". The added
// parentheses count towards kMaxNesting when the formula is evaluated.
std::string Parenthesised(std::string text) {
  if (!text.empty() && text.front() == '-') return "(" + text + ")";
  return text;
}

std::string DecimalArgText(double v) {
  // Also true for negative zero, which therefore goes in as a plain 0.
  if (v == 0.0) return "0";
  return Parenthesised(DoubleToPlain(v));
}

std::string FillText(const FillArg& arg) {
  switch (arg.GetKind()) {
    case FillArg::Kind::Integer: return Parenthesised(arg.ToText());
    case FillArg::Kind::Double: return DecimalArgText(arg.Number());
    case FillArg::Kind::Float: {
      // Narrowed again before formatting, because as a double 0.1f is about 0.10000000149 and
      // would be written with those extra digits.
      const float f = static_cast<float>(arg.Number());
      return f == 0.0f ? "0" : Parenthesised(FloatToPlain(f));
    }
    case FillArg::Kind::Boolean: return arg.Boolean() ? "True" : "False";
    case FillArg::Kind::Text: {
      const std::string_view text = arg.Text();
      // Whole numbers are tried first, so a long integer is not rounded by a trip through double.
      // Text that parses as neither kind of number goes in unchanged and becomes part of the
      // formula.
      if (auto i = ParseInt64(text)) return Parenthesised(std::to_string(*i));
      if (auto d = ParseDouble(text)) return DecimalArgText(*d);
      return std::string(text);
    }
  }
  return {};
}

}  // namespace

Result Evaluate(std::string_view formula) { return Evaluator(formula).Run(); }

// The filled string is a temporary that lives until the end of this full expression, so the views
// inside the Evaluator stay valid for the whole run.
Result Evaluate(std::string_view formula, std::initializer_list<FillArg> args) { return Evaluate(Fill(formula, args)); }

std::string Fill(std::string_view formula, std::initializer_list<FillArg> args) {
  return Fill(formula, std::span<const FillArg>(args.begin(), args.size()));
}

std::string Fill(std::string_view formula, std::span<const FillArg> args) {
  std::string out;
  out.reserve(formula.size() + 8 * args.size());
  size_t i = 0;
  while (i < formula.size()) {
    const size_t open = formula.find('{', i);
    if (open == std::string_view::npos) break;
    out.append(formula.substr(i, open - i));
    size_t j = open + 1;
    size_t index = 0;
    // Reads at most six digits, as j - open goes from 1 to 6, so index stays below 1000000 and
    // cannot overflow. With a seventh digit there is no closing brace at j, and the text is left
    // as it is.
    while (j < formula.size() && IsDigit(formula[j]) && j - open <= 6) {
      index = index * 10 + static_cast<size_t>(formula[j] - '0');
      ++j;
    }
    if (j > open + 1 && j < formula.size() && formula[j] == '}' && index < args.size()) {
      // The inserted text is not scanned again, so braces inside an argument are not filled.
      out += FillText(args[index]);
      i = j + 1;
    } else {
      // Only the brace is copied and the scan goes on right after it, so "{{0}" with the argument
      // 5 gives "{5". "{2}" with two arguments stays as it is, and Lex then refuses its brace.
      out.push_back('{');
      i = open + 1;
    }
  }
  if (i < formula.size()) out.append(formula.substr(i));
  return out;
}

}  // namespace sl::expr
