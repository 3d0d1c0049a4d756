#pragma once
// Composite formatting of "{0}"-style templates, as table texts and log lines
// use them: "{index[,alignment][:format]}", with "{{" and "}}" for braces.
//
//   sl::Format("{0:D2}:{1:D2}", {4, 7})          -> "04:07"
//   sl::Format("剩余 {0:00}:{1:00}", {4, 7})      -> "剩余 04:07"
//   sl::Format("{0}达到{1}后解锁", {"唱功", 30})  -> "唱功达到30后解锁"
//
// Format never throws. A placeholder whose index has no argument, or that is
// malformed ("{x}", "{0", a lone "}", an unknown standard format such as
// "{0:Q2}"), stays in the result as its literal text, and a warning naming the
// template is logged the first time that template goes wrong.
//
// Argument texts are inserted as they are and never read as templates, so a
// player name holding "{0}" stays "{0}".
//
// Formats, for numbers (unknown formats are refused as above):
//   (none), G, Gn  general form: integers in full; a double with up to 15 and a
//                  float with up to 7 significant digits (0.1f shows 0.1), in
//                  exponent form "1.234568E+07" beyond that (see FormatGeneral)
//   R              shortest round-trip text (DoubleToShortest)
//   Dn             integer, at least n digits: {0:D2} of 5 is "05"; a decimal
//                  argument is first rounded half away from zero
//   Fn             fixed, n decimals (default 2): {0:F2} of 1.5 is "1.50"
//   Nn             as F with "," between thousands: {0:N0} of 12345 is "12,345"
//   custom         "0" digit or zero, "#" digit if any, "." point, "," thousands
//                  (or, right before the point or the end, divide by 1000), "%"
//                  (times 100), "'text'", "\c", ";" for positive;negative;zero
//                  sections: {0:0.00} of 1.5 is "1.50", {0:0.##} of 1.5 is
//                  "1.5", {0:#,##0} of 1234567 is "1,234,567".
// Rounding in F, N, D and custom formats is half away from zero on the exact
// value of the argument (0.125 -> "0.13"; 2.675, really 2.67499..., -> "2.67").
// Texts and booleans ("True", "False") ignore the format. An alignment pads
// with spaces to that many code points: right-aligned when positive, left when
// negative.
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/NumberText.h"

namespace sl {

class FormatArg {
 public:
  enum class Kind { Integer, Double, Float, Text, Boolean };

  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, wchar_t> &&
             !std::same_as<T, char8_t> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t>)
  FormatArg(T value) : kind_(Kind::Integer) {  // NOLINT: implicit by design
    if constexpr (std::is_signed_v<T>) {
      negative_ = value < 0;
      magnitude_ = negative_ ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    } else {
      magnitude_ = static_cast<uint64_t>(value);
    }
  }
  FormatArg(bool value) : kind_(Kind::Boolean), boolean_(value) {}
  FormatArg(double value) : kind_(Kind::Double), number_(value) {}
  FormatArg(float value) : kind_(Kind::Float), number_(value) {}
  FormatArg(std::string_view text) : kind_(Kind::Text), text_(text) {}
  FormatArg(const char* text) : kind_(Kind::Text), text_(text ? std::string_view(text) : std::string_view()) {}
  FormatArg(const std::string& text) : kind_(Kind::Text), text_(text) {}
  // A single char is almost always a mistake for a text; say which one is meant.
  FormatArg(char) = delete;

  Kind GetKind() const { return kind_; }
  bool IsNegative() const { return negative_; }      // integers
  uint64_t Magnitude() const { return magnitude_; }  // integers
  double Number() const { return number_; }          // doubles and floats (exact)
  std::string_view Text() const { return text_; }    // texts
  bool Boolean() const { return boolean_; }          // booleans

  // The text "{0}" gives for this argument.
  std::string ToText() const;

 private:
  Kind kind_;
  bool negative_ = false;
  uint64_t magnitude_ = 0;
  double number_ = 0.0;
  std::string_view text_;
  bool boolean_ = false;
};

// Arguments hold views of the texts passed in; build them in the call.
std::string Format(std::string_view tmpl, std::initializer_list<FormatArg> args);
std::string Format(std::string_view tmpl, std::span<const FormatArg> args);

// Formats one value with one format ("D2", "F2", "0.##", ...), as the part of
// a placeholder after ":" does. Returns false and leaves `out` alone when the
// format is not understood.
bool FormatValue(const FormatArg& arg, std::string_view format, std::string& out);

// Replaces every occurrence of `placeholder` in `text` by `value`, literally:
// nothing else in `text` or `value` is interpreted. For table texts and
// player names that must never act as a template.
std::string ReplaceLiteral(std::string_view text, std::string_view placeholder, std::string_view value);

}  // namespace sl
