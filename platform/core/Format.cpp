#include "platform/core/Format.h"

#include <charconv>
#include <cmath>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Utf8.h"

namespace sl {
namespace {

constexpr int kMaxAlignment = 1000;
constexpr size_t kMaxIndexDigits = 6;
constexpr size_t kWarnedTemplatesLimit = 1024;
constexpr size_t kLoggedTemplateLength = 200;  // code points

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string IntegerText(bool negative, uint64_t magnitude) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, magnitude);
  std::string out;
  if (negative && magnitude != 0) out.push_back('-');
  out.append(buf, r.ptr);
  return out;
}

bool IsNumber(const FormatArg& arg) {
  const auto k = arg.GetKind();
  return k == FormatArg::Kind::Integer || k == FormatArg::Kind::Double || k == FormatArg::Kind::Float;
}

bool IsFinite(const FormatArg& arg) { return arg.GetKind() == FormatArg::Kind::Integer || std::isfinite(arg.Number()); }

DecimalDigits DigitsOf(const FormatArg& arg) {
  if (arg.GetKind() == FormatArg::Kind::Integer) return DecimalDigits::FromInteger(arg.IsNegative(), arg.Magnitude());
  return DecimalDigits::FromDouble(arg.Number());
}

// Warns once per template, so a broken text shown every frame does not flood
// the log.
void WarnOnce(std::string_view tmpl, std::string_view problem) {
  static std::mutex mutex;
  static std::unordered_set<std::string> warned;
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (warned.size() >= kWarnedTemplatesLimit) warned.clear();
    if (!warned.emplace(tmpl).second) return;
  }
  std::string shown = utf8::TakeFirst(tmpl, kLoggedTemplateLength);
  if (shown.size() < tmpl.size()) shown += "...";
  Log::Warning("Format: " + std::string(problem) + " in template '" + shown + "'; kept as literal text.");
}

// ---- custom numeric formats ("0.00", "#,##0", "0.##;(0.##);zero") ----

// Splits at unquoted, unescaped ';' (at most three sections are used).
std::vector<std::string_view> SplitSections(std::string_view f) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (size_t i = 0; i < f.size(); ++i) {
    const char c = f[i];
    if (c == '\\') {
      ++i;
    } else if (c == '\'' || c == '"') {
      const size_t close = f.find(c, i + 1);
      i = close == std::string_view::npos ? f.size() : close;
    } else if (c == ';' && out.size() < 2) {
      out.push_back(f.substr(start, i - start));
      start = i + 1;
    }
  }
  out.push_back(f.substr(std::min(start, f.size())));
  return out;
}

struct SectionLayout {
  int intCount = 0;    // digit placeholders before the point
  int firstZero = -1;  // index of the first '0' among them
  bool hasPoint = false;
  int fracCount = 0;  // digit placeholders after the point
  int lastZero = -1;  // index of the last '0' among them
  bool group = false;
  int scale = 0;  // divisions by 1000
  int percent = 0;
};

SectionLayout Analyse(std::string_view s) {
  SectionLayout L;
  int pendingCommas = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '\\') {
      ++i;
    } else if (c == '\'' || c == '"') {
      const size_t close = s.find(c, i + 1);
      i = close == std::string_view::npos ? s.size() : close;
    } else if (c == '0' || c == '#') {
      if (!L.hasPoint) {
        if (pendingCommas > 0) L.group = true;
        pendingCommas = 0;
        if (c == '0' && L.firstZero < 0) L.firstZero = L.intCount;
        ++L.intCount;
      } else {
        if (c == '0') L.lastZero = L.fracCount;
        ++L.fracCount;
      }
    } else if (c == ',') {
      if (!L.hasPoint && L.intCount > 0) ++pendingCommas;
    } else if (c == '.') {
      if (!L.hasPoint) {
        L.hasPoint = true;
        L.scale += pendingCommas;
        pendingCommas = 0;
      }
    } else if (c == '%') {
      ++L.percent;
    }
  }
  if (!L.hasPoint) L.scale += pendingCommas;
  return L;
}

// Formats `v` with one section. Reports whether the value rounded to zero.
std::string FormatSection(DecimalDigits v, std::string_view s, bool withSign, bool& roundedToZero) {
  const SectionLayout L = Analyse(s);
  v.Shift(2 * std::min(L.percent, 10) - 3 * std::min(L.scale, 10));
  v.RoundToFraction(L.fracCount, Rounding::HalfAwayFromZero);
  roundedToZero = v.IsZero();

  std::string whole = v.IntegerDigits();
  const int minWhole = L.firstZero < 0 ? 0 : L.intCount - L.firstZero;
  if (static_cast<int>(whole.size()) < minWhole) whole.insert(0, static_cast<size_t>(minWhole) - whole.size(), '0');
  std::string frac = v.FractionDigits(L.fracCount);
  const size_t minFrac = static_cast<size_t>(L.lastZero + 1);
  while (frac.size() > minFrac && frac.back() == '0') frac.pop_back();
  if (L.group) whole = GroupThousands(whole);

  std::string out;
  if (withSign && v.Negative && !v.IsZero()) out.push_back('-');
  int k = 0;  // integer placeholders met
  size_t j = 0;  // fraction placeholders met
  bool afterPoint = false;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '\\') {
      if (i + 1 < s.size()) out.push_back(s[++i]);
    } else if (c == '\'' || c == '"') {
      size_t close = s.find(c, i + 1);
      if (close == std::string_view::npos) close = s.size();
      out.append(s.substr(i + 1, close - i - 1));
      i = close;
    } else if (c == '0' || c == '#') {
      if (afterPoint) {
        if (j < frac.size()) out.push_back(frac[j]);
        ++j;
        continue;
      }
      if (L.group) {
        if (k == 0) out += whole;
      } else {
        const long size = static_cast<long>(whole.size());
        if (k == 0 && size > L.intCount) out.append(whole, 0, static_cast<size_t>(size - L.intCount));
        const long at = size - (L.intCount - k);
        if (at >= 0) out.push_back(whole[static_cast<size_t>(at)]);
      }
      ++k;
    } else if (c == '.') {
      if (!afterPoint) {
        afterPoint = true;
        if (L.intCount == 0) out += whole;  // ".00" still shows the whole part
        if (!frac.empty()) out.push_back('.');
      }
    } else if (c == ',') {
      // grouping or scaling, already applied
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string FormatCustom(const FormatArg& arg, std::string_view f) {
  const DecimalDigits v = DigitsOf(arg);
  const std::vector<std::string_view> sections = SplitSections(f);
  const bool negative = v.Negative && !v.IsZero();
  bool zero = false;
  if (sections.size() == 1) return FormatSection(v, sections[0], true, zero);
  std::string out;
  bool usedNegative = false;
  if (negative && !sections[1].empty()) {
    out = FormatSection(v, sections[1], false, zero);
    usedNegative = true;
  } else {
    out = FormatSection(v, sections[0], true, zero);
  }
  if (zero) {
    if (sections.size() >= 3 && !sections[2].empty()) {
      DecimalDigits z;
      out = FormatSection(z, sections[2], false, zero);
    } else if (usedNegative) {
      DecimalDigits z;
      out = FormatSection(z, sections[0], false, zero);
    }
  }
  return out;
}

// ---- standard formats ("D2", "F2", "N0", "G7", "R") ----

bool FormatStandard(const FormatArg& arg, char letter, int precision, std::string& out) {
  const bool isInteger = arg.GetKind() == FormatArg::Kind::Integer;
  const bool lower = letter >= 'a' && letter <= 'z';
  const char upper = lower ? static_cast<char>(letter - 'a' + 'A') : letter;
  switch (upper) {
    case 'G': {
      if (!IsFinite(arg)) {
        out = FormatGeneral(arg.Number(), 15);
        return true;
      }
      if (precision <= 0) {
        if (isInteger) {
          out = IntegerText(arg.IsNegative(), arg.Magnitude());
          return true;
        }
        precision = arg.GetKind() == FormatArg::Kind::Float ? 7 : 15;
      }
      out = FormatGeneral(DigitsOf(arg), precision, Rounding::HalfAwayFromZero);
      if (lower) {
        for (char& c : out) {
          if (c == 'E') c = 'e';
        }
      }
      return true;
    }
    case 'R':
      if (precision >= 0) return false;
      out = arg.ToText();
      if (arg.GetKind() == FormatArg::Kind::Double) out = DoubleToShortest(arg.Number());
      if (arg.GetKind() == FormatArg::Kind::Float) out = FloatToShortest(static_cast<float>(arg.Number()));
      return true;
    case 'D': {
      if (!IsFinite(arg)) {
        out = FormatGeneral(arg.Number(), 15);
        return true;
      }
      DecimalDigits d = DigitsOf(arg);
      d.RoundToFraction(0, Rounding::HalfAwayFromZero);
      std::string digits = d.IntegerDigits();
      if (digits.empty()) digits = "0";
      const size_t width = static_cast<size_t>(std::max(precision, 0));
      if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
      out.clear();
      if (d.Negative && !d.IsZero()) out.push_back('-');
      out += digits;
      return true;
    }
    case 'F':
    case 'N': {
      if (!IsFinite(arg)) {
        out = FormatGeneral(arg.Number(), 15);
        return true;
      }
      out = FormatFixed(DigitsOf(arg), precision < 0 ? 2 : precision, Rounding::HalfAwayFromZero, upper == 'N');
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

std::string FormatArg::ToText() const {
  switch (kind_) {
    case Kind::Integer: return IntegerText(negative_, magnitude_);
    case Kind::Double: return FormatGeneral(number_, 15);
    case Kind::Float: return FormatGeneral(number_, 7);
    case Kind::Text: return std::string(text_);
    case Kind::Boolean: return boolean_ ? "True" : "False";
  }
  return {};
}

bool FormatValue(const FormatArg& arg, std::string_view format, std::string& out) {
  if (!IsNumber(arg) || format.empty()) {
    out = arg.ToText();
    return true;
  }
  // A letter with at most two digits is a standard format; anything else
  // that starts with a letter and digits only is one we do not know.
  if (IsAsciiLetter(format[0])) {
    std::string_view rest = format.substr(1);
    bool allDigits = true;
    for (char c : rest) allDigits = allDigits && IsDigit(c);
    if (allDigits) {
      if (rest.size() > 2) return false;
      int precision = -1;
      if (!rest.empty()) std::from_chars(rest.data(), rest.data() + rest.size(), precision);
      return FormatStandard(arg, format[0], precision, out);
    }
  }
  if (!IsFinite(arg)) {
    out = FormatGeneral(arg.Number(), 15);
    return true;
  }
  out = FormatCustom(arg, format);
  return true;
}

std::string Format(std::string_view tmpl, std::initializer_list<FormatArg> args) {
  return Format(tmpl, std::span<const FormatArg>(args.begin(), args.size()));
}

std::string Format(std::string_view tmpl, std::span<const FormatArg> args) {
  std::string out;
  out.reserve(tmpl.size() + 16 * args.size());
  const size_t n = tmpl.size();
  size_t i = 0;
  while (i < n) {
    const char c = tmpl[i];
    if (c == '}') {
      out.push_back('}');
      if (i + 1 < n && tmpl[i + 1] == '}') {
        i += 2;
      } else {
        WarnOnce(tmpl, "a lone '}'");
        ++i;
      }
      continue;
    }
    if (c != '{') {
      const size_t next = tmpl.find_first_of("{}", i);
      const size_t end = next == std::string_view::npos ? n : next;
      out.append(tmpl.substr(i, end - i));
      i = end;
      continue;
    }
    if (i + 1 < n && tmpl[i + 1] == '{') {
      out.push_back('{');
      i += 2;
      continue;
    }

    // A placeholder: '{' index [',' alignment] [':' format] '}'.
    const size_t start = i;
    size_t j = i + 1;
    bool ok = true;
    size_t index = 0;
    int alignment = 0;
    std::string_view format;
    const size_t indexStart = j;
    while (j < n && IsDigit(tmpl[j])) {
      if (j - indexStart < kMaxIndexDigits) index = index * 10 + static_cast<size_t>(tmpl[j] - '0');
      ++j;
    }
    if (j == indexStart || j - indexStart > kMaxIndexDigits) ok = false;
    while (ok && j < n && tmpl[j] == ' ') ++j;
    if (ok && j < n && tmpl[j] == ',') {
      ++j;
      while (j < n && tmpl[j] == ' ') ++j;
      const bool left = j < n && tmpl[j] == '-';
      if (left) ++j;
      const size_t widthStart = j;
      long width = 0;
      while (j < n && IsDigit(tmpl[j]) && width <= kMaxAlignment) {
        width = width * 10 + (tmpl[j] - '0');
        ++j;
      }
      if (j == widthStart || width > kMaxAlignment) ok = false;
      alignment = static_cast<int>(left ? -width : width);
      while (ok && j < n && tmpl[j] == ' ') ++j;
    }
    if (ok && j < n && tmpl[j] == ':') {
      const size_t formatStart = j + 1;
      const size_t close = tmpl.find_first_of("{}", formatStart);
      if (close == std::string_view::npos || tmpl[close] == '{') {
        ok = false;
      } else {
        format = tmpl.substr(formatStart, close - formatStart);
        j = close;
      }
    }
    if (ok && (j >= n || tmpl[j] != '}')) ok = false;

    if (!ok) {
      // Keep the text up to the next brace that closes it, or up to the next
      // opening brace, whichever comes first.
      const size_t stop = tmpl.find_first_of("{}", i + 1);
      size_t end = stop == std::string_view::npos ? n : stop;
      if (end < n && tmpl[end] == '}') ++end;
      out.append(tmpl.substr(start, end - start));
      WarnOnce(tmpl, "a malformed placeholder '" + std::string(tmpl.substr(start, end - start)) + "'");
      i = end;
      continue;
    }
    const std::string_view raw = tmpl.substr(start, j + 1 - start);
    i = j + 1;
    if (index >= args.size()) {
      out.append(raw);
      WarnOnce(tmpl, "placeholder '" + std::string(raw) + "' has no argument");
      continue;
    }
    std::string value;
    if (!FormatValue(args[index], format, value)) {
      out.append(raw);
      WarnOnce(tmpl, "the format of '" + std::string(raw) + "' is not understood");
      continue;
    }
    const size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
    const size_t length = utf8::CodePointCount(value);
    if (length < width) {
      if (alignment > 0) {
        out.append(width - length, ' ');
        out += value;
      } else {
        out += value;
        out.append(width - length, ' ');
      }
    } else {
      out += value;
    }
  }
  return out;
}

std::string ReplaceLiteral(std::string_view text, std::string_view placeholder, std::string_view value) {
  if (placeholder.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size() + value.size());
  size_t start = 0;
  while (true) {
    const size_t at = text.find(placeholder, start);
    if (at == std::string_view::npos) break;
    out.append(text.substr(start, at - start));
    out.append(value);
    start = at + placeholder.size();
  }
  out.append(text.substr(start));
  return out;
}

}  // namespace sl
