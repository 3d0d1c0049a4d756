/*
 * Turns marked-up text into a flat list of styled runs in one left-to-right pass, with stripping
 * and escaping built around that pass. ParseRichText first makes sure the bytes are valid UTF-8,
 * then a Parser walks them: a '<' flushes the literal text before it, and the tag is either
 * applied to the open colours, sizes and flags or left as text. Runs are stamped with that state
 * when they are emitted, so text has to be flushed before a tag changes it. A Parser serves one
 * Run call, since its result is moved out.
 */
#include "platform/text/RichText.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "platform/core/Utf8.h"

namespace sl::text {

namespace {

// Counted in bytes from the '<' to its '>', this bounds how far one '<' can make the parser look
// ahead.
constexpr size_t kMaxTagLength = 128;
constexpr float kMaxFontSize = 10000.0f;

// Changes A to Z only, so the bytes of multi-byte UTF-8 characters pass through and the locale
// plays no part.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Lower(c);
  return out;
}

// Finds `needle` (lower-case ASCII) in `hay` ignoring ASCII case.
size_t FindIgnoreCase(std::string_view hay, std::string_view needle, size_t from) {
  if (needle.empty()) return from;
  // The test adds instead of subtracting, so a needle longer than the text finds nothing rather
  // than wrapping the unsigned size.
  for (size_t i = from; i + needle.size() <= hay.size(); ++i) {
    bool match = true;
    for (size_t j = 0; j < needle.size(); ++j) {
      if (Lower(hay[i + j]) != needle[j]) {
        match = false;
        break;
      }
    }
    if (match) return i;
  }
  return std::string_view::npos;
}

// Strips one pair of matching quotes. The length check keeps a lone quote from counting as both
// ends; a value with only its opening quote comes back unchanged and then fails to read.
std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    return v.substr(1, v.size() - 2);
  }
  return v;
}

struct Attribute {
  std::string key;  // lower case
  std::string value;
  // Tells "size=" (an empty value) from "size" (no value at all).
  bool hasValue = false;
};

// Splits the inside of a tag into space-separated key[=value] tokens; quoted
// values may hold spaces.
std::vector<Attribute> Tokenize(std::string_view inner) {
  // "sprite index=3" gives "sprite" without a value and "index" with "3". Spaces around '=' are
  // not skipped, so "color = red" falls into three tokens and Opening refuses it.
  std::vector<Attribute> out;
  size_t i = 0;
  while (i < inner.size()) {
    while (i < inner.size() && inner[i] == ' ') ++i;
    if (i >= inner.size()) break;
    Attribute a;
    size_t start = i;
    while (i < inner.size() && inner[i] != ' ' && inner[i] != '=') ++i;
    a.key = LowerAscii(inner.substr(start, i - start));
    if (i < inner.size() && inner[i] == '=') {
      ++i;
      a.hasValue = true;
      size_t vstart = i;
      // A quoted value runs to the next quote of the same kind; if there is none, it takes the
      // rest of the tag.
      if (i < inner.size() && (inner[i] == '"' || inner[i] == '\'')) {
        char q = inner[i++];
        while (i < inner.size() && inner[i] != q) ++i;
        if (i < inner.size()) ++i;
      } else {
        while (i < inner.size() && inner[i] != ' ') ++i;
      }
      a.value = std::string(Unquote(inner.substr(vstart, i - vstart)));
    }
    out.push_back(std::move(a));
  }
  return out;
}

// At most nine characters, so the largest index, 999999999, fits a 32-bit int. The whole value has
// to be used up, which refuses "3x".
std::optional<int> ParseIndex(std::string_view v) {
  if (v.empty() || v.size() > 9) return std::nullopt;
  int value = 0;
  auto r = std::from_chars(v.data(), v.data() + v.size(), value);
  if (r.ec != std::errc() || r.ptr != v.data() + v.size() || value < 0) return std::nullopt;
  return value;
}

// With a base of 30, "50%" gives 15, "+10" gives 40, "-10" gives 20 and "12" gives 12. The base is
// the style's size, not that of an enclosing <size>, so nested relative sizes do not add up.
std::optional<float> ParseSize(std::string_view v, float base) {
  if (v.empty()) return std::nullopt;
  bool percent = false;
  int sign = 0;
  if (v.back() == '%') {
    percent = true;
    v.remove_suffix(1);
  }
  if (!v.empty() && (v.front() == '+' || v.front() == '-')) {
    sign = v.front() == '+' ? 1 : -1;
    v.remove_prefix(1);
  }
  // Refuses a bare sign or '%' and a signed percentage such as "+50%".
  if (v.empty() || (percent && sign != 0)) return std::nullopt;
  double number = 0;
  auto r = std::from_chars(v.data(), v.data() + v.size(), number);
  // from_chars also reads "inf" and "nan", hence the finite test.
  if (r.ec != std::errc() || r.ptr != v.data() + v.size() || !std::isfinite(number)) return std::nullopt;
  double size = percent ? base * number / 100.0 : sign != 0 ? base + sign * number : number;
  // "-30" on a base of 30 leaves 0 and is refused here; exactly kMaxFontSize still passes.
  if (!(size > 0) || size > kMaxFontSize) return std::nullopt;
  return static_cast<float>(size);
}

class Parser {
 public:
  Parser(std::string_view text, const TextStyle& style) : text_(text), style_(style) {}

  RichTextParse Run() {
    if (!style_.richText) {
      EmitPlain(text_);
      return std::move(result_);
    }
    size_t i = 0;
    size_t literalStart = 0;
    while (i < text_.size()) {
      if (text_[i] != '<') {
        ++i;
        continue;
      }
      // What came before the tag takes the look in effect before it.
      EmitPlain(text_.substr(literalStart, i - literalStart));
      // The '<' counts as literal until TryTag accepts it. If it is refused, the scan moves on one
      // byte and the text from here goes out with whatever follows.
      literalStart = i;
      size_t consumed = TryTag(i);
      if (consumed == 0) {
        ++i;
        continue;
      }
      i += consumed;
      // Opening only raises noparse_; the body is taken here in one step, so tags inside it are
      // never tried. Without a closing tag, all the rest is literal.
      if (noparse_) {
        size_t end = FindIgnoreCase(text_, "</noparse>", i);
        if (end == std::string_view::npos) {
          result_.problems.push_back("<noparse> is never closed");
          EmitPlain(text_.substr(i));
          i = text_.size();
        } else {
          EmitPlain(text_.substr(i, end - i));
          // Steps over the ten bytes of "</noparse>".
          i = end + 10;
        }
        noparse_ = false;
      }
      literalStart = i;
    }
    EmitPlain(text_.substr(literalStart));
    if (colors_.size() > 0) result_.problems.push_back("<color> left open at the end");
    if (sizes_.size() > 0) result_.problems.push_back("<size> left open at the end");
    return std::move(result_);
  }

 private:
  // Reads the tag starting at `at` ("<"). Returns the bytes it takes when it
  // is a tag this parser knows (and applies it), 0 when it is literal text.
  size_t TryTag(size_t at) {
    size_t close = std::string_view::npos;
    for (size_t j = at + 1; j < text_.size() && j - at <= kMaxTagLength; ++j) {
      // Another '<' ends the search, so in "a < b <i>c" the first stays text and the second is
      // tried as a tag of its own.
      if (text_[j] == '<') break;
      if (text_[j] == '>') {
        close = j;
        break;
      }
    }
    if (close == std::string_view::npos) {
      if (at + 1 < text_.size()) result_.problems.push_back("'<' without a closing '>' shown as text");
      return 0;
    }
    std::string_view inner = text_.substr(at + 1, close - at - 1);
    std::string_view whole = text_.substr(at, close - at + 1);
    if (inner.empty()) return 0;
    // Opening gets the original spelling, because Tokenize lowers keys but keeps values, and the
    // whole tag for its problem message.
    bool applied = inner[0] == '/' ? Closing(LowerAscii(inner.substr(1))) : Opening(inner, whole);
    return applied ? whole.size() : 0;
  }

  // Returns true for a known name even when nothing is open: the stray tag is noted but still
  // vanishes from the text. The name has to match in full, so "</b >" with a space stays literal.
  bool Closing(const std::string& name) {
    auto popFlag = [&](int& counter) {
      if (counter > 0) {
        --counter;
      } else {
        result_.problems.push_back("</" + name + "> with nothing open");
      }
      return true;
    };
    if (name == "color") {
      if (!colors_.empty()) {
        colors_.pop_back();
      } else {
        result_.problems.push_back("</color> with nothing open");
      }
      return true;
    }
    if (name == "size") {
      if (!sizes_.empty()) {
        sizes_.pop_back();
      } else {
        result_.problems.push_back("</size> with nothing open");
      }
      return true;
    }
    if (name == "b") return popFlag(bold_);
    if (name == "i") return popFlag(italic_);
    if (name == "u") return popFlag(underline_);
    if (name == "s") return popFlag(strike_);
    if (name == "noparse") {
      // Reached only by a stray closing tag, because Run steps over the one that ends a <noparse>.
      result_.problems.push_back("</noparse> with nothing open");
      return true;
    }
    return false;
  }

  // Applies a known tag and returns true, or returns false to have it shown as written. State
  // changes only after the checks have passed, so a refused tag leaves nothing open.
  bool Opening(std::string_view inner, std::string_view whole) {
    auto attrs = Tokenize(inner);
    if (attrs.empty()) return false;
    const Attribute& head = attrs[0];
    auto bad = [&]() {
      result_.problems.push_back("tag " + std::string(whole) + " could not be read and is shown as text");
      return false;
    };
    auto flagTag = [&](int& counter) {
      if (head.hasValue || attrs.size() != 1) return bad();
      ++counter;
      return true;
    };
    if (head.key == "color") {
      if (!head.hasValue || attrs.size() != 1) return bad();
      auto c = ParseColor(head.value);
      if (!c) return bad();
      colors_.push_back(*c);
      return true;
    }
    if (head.key == "size") {
      if (!head.hasValue || attrs.size() != 1) return bad();
      auto s = ParseSize(head.value, style_.fontSize);
      if (!s) return bad();
      sizes_.push_back(*s);
      return true;
    }
    if (head.key == "sprite") {
      std::optional<int> index;
      if (head.hasValue) {
        if (attrs.size() != 1) return bad();
        index = ParseIndex(head.value);
      } else if (attrs.size() == 2 && attrs[1].key == "index" && attrs[1].hasValue) {
        index = ParseIndex(attrs[1].value);
      }
      if (!index) return bad();
      TextRun run = Current(RunKind::Sprite);
      run.sprite = *index;
      result_.runs.push_back(std::move(run));
      return true;
    }
    // Tokenize gives the single key "br/" for <br/> but "br" and "/" for <br />, so both forms are
    // accepted.
    if (head.key == "br" || head.key == "br/") {
      if (head.hasValue || attrs.size() > 2 || (attrs.size() == 2 && attrs[1].key != "/")) return bad();
      EmitBreak("\n");
      return true;
    }
    if (head.key == "b") return flagTag(bold_);
    if (head.key == "i") return flagTag(italic_);
    if (head.key == "u") return flagTag(underline_);
    if (head.key == "s") return flagTag(strike_);
    if (head.key == "noparse") {
      if (head.hasValue || attrs.size() != 1) return bad();
      noparse_ = true;
      return true;
    }
    return false;
  }

  TextRun Current(RunKind kind) const {
    TextRun run;
    run.kind = kind;
    run.color = colors_.empty() ? style_.color : colors_.back();
    // Stays true when the tag names the face colour itself, which keeps such text in a run apart
    // from untagged text.
    run.colorTagged = !colors_.empty();
    run.size = sizes_.empty() ? style_.fontSize : sizes_.back();
    run.bold = bold_ > 0;
    run.italic = italic_ > 0;
    run.underline = underline_ > 0;
    run.strikethrough = strike_ > 0;
    return run;
  }

  void EmitBreak(std::string_view written) {
    TextRun run = Current(RunKind::LineBreak);
    run.text = std::string(written);
    result_.runs.push_back(std::move(run));
  }

  // Literal text: split at line breaks, merged with the run before when it
  // looks the same.
  void EmitPlain(std::string_view s) {
    size_t start = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      if (s[i] != '\n' && s[i] != '\r') continue;
      EmitChars(s.substr(start, i - start));
      // The pair makes one break; the extra step keeps its '\n' from making a second.
      if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
        EmitBreak("\r\n");
        ++i;
      } else {
        EmitBreak(s.substr(i, 1));
      }
      start = i + 1;
    }
    EmitChars(s.substr(start));
  }

  // Rejoins pieces that Run flushed separately: "a<b></b>c" ends as one run "ac". A sprite or line
  // break in between prevents the merge.
  void EmitChars(std::string_view s) {
    if (s.empty()) return;
    TextRun run = Current(RunKind::Text);
    if (!result_.runs.empty()) {
      TextRun& last = result_.runs.back();
      // Every look field that Current sets has to be compared here, or text would silently take
      // the look of the run before it.
      if (last.kind == RunKind::Text && last.color == run.color && last.colorTagged == run.colorTagged &&
          last.size == run.size && last.bold == run.bold && last.italic == run.italic &&
          last.underline == run.underline && last.strikethrough == run.strikethrough) {
        last.text.append(s);
        return;
      }
    }
    run.text = std::string(s);
    result_.runs.push_back(std::move(run));
  }

  // A view, not a copy: the text has to outlive Run. The runs own their strings, so the result
  // does not need it afterwards.
  std::string_view text_;
  TextStyle style_;
  RichTextParse result_;
  // Open tags as a stack; the innermost one, at the back, is in effect.
  std::vector<Color> colors_;
  std::vector<float> sizes_;
  // Depths rather than switches: in "<b><b>x</b>y</b>" the y is still bold.
  int bold_ = 0;
  int italic_ = 0;
  int underline_ = 0;
  int strike_ = 0;
  bool noparse_ = false;
};

}  // namespace

RichTextParse ParseRichText(std::string_view text, const TextStyle& style) {
  // Broken UTF-8 from a record or a peer reads as U+FFFD, never as raw bytes.
  if (!utf8::IsValid(text)) {
    // Has to outlive the Parser, which only views it.
    std::string clean = utf8::Sanitize(text);
    return Parser(clean, style).Run();
  }
  return Parser(text, style).Run();
}

std::string StripTags(std::string_view text) {
  std::string out;
  for (const TextRun& run : ParseRichText(text).runs) {
    if (run.kind != RunKind::Sprite) out += run.text;
  }
  return out;
}

// Only '<' can start a tag, so '>' is left alone. "<b>" becomes "<noparse><</noparse>b>", which
// parses back into one literal run "<b>". Each '<' grows to 20 bytes, so the reserve is just a
// lower bound.
std::string EscapeRichText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '<') {
      out += "<noparse><</noparse>";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace sl::text
