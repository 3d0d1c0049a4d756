/*
 * Breaks rich text into lines and places each glyph, using fixed advances per character instead of
 * font data. LayoutText has Paragraphs parse the markup and split it at explicit breaks, then
 * feeds each paragraph's spaces, wide characters and words to a LineBuilder, which decides where
 * to wrap and appends finished lines to the shared result. A paragraph needs StartParagraph before
 * its items and Finish after them. The measuring functions run the same full layout and read one
 * number from it.
 */
#include "platform/text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Utf8.h"
#include "platform/text/RichText.h"

namespace sl::text {

namespace {

// Widths are sums of multiples of half a font size; the tolerance only keeps
// a text that fits exactly from wrapping on a rounding difference.
constexpr float kFitTolerance = 1e-3f;

// Governs wrapping, not width: neighbouring Narrow items form one word, a Wide item stands alone,
// and a Space never starts a new line itself.
enum class BreakClass { Narrow, Wide, Space };

struct Item {
  Glyph glyph;
  BreakClass cls = BreakClass::Narrow;
};

// U+200B counts as a space although it has no width, so it allows a break without a gap. U+200C
// and U+200D are left out and stay inside a word.
bool IsSpaceChar(char32_t c) {
  return c == U' ' || c == U'\t' || c == 0x200B || c == 0x3000 || (c >= 0x2000 && c <= 0x200A);
}

// The range below 0x20 includes the tab, so CharAdvance has to test for the tab first.
bool IsZeroWidth(char32_t c) {
  return (c >= 0x200B && c <= 0x200D) || c == 0x2060 || c == 0xFEFF || (c >= 0x0300 && c <= 0x036F) ||
         c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
}

struct Paragraph {
  std::vector<Item> items;
  float breakSize = 0.0f;  // the size in effect where the paragraph ends
};

std::vector<Paragraph> Paragraphs(std::string_view text, const TextStyle& style) {
  std::vector<Paragraph> out;
  RichTextParse parse = ParseRichText(text, style);
  // Text that is empty or made only of tags such as <b> has no runs, and so gets no lines.
  if (parse.runs.empty()) return out;
  out.emplace_back();
  out.back().breakSize = style.fontSize;
  auto base = [](const TextRun& run) {
    Glyph g;
    g.size = run.size;
    g.color = run.color;
    g.bold = run.bold;
    g.italic = run.italic;
    g.underline = run.underline;
    g.strikethrough = run.strikethrough;
    return g;
  };
  for (const TextRun& run : parse.runs) {
    switch (run.kind) {
      case RunKind::LineBreak:
        out.back().breakSize = run.size;
        out.emplace_back();
        out.back().breakSize = run.size;
        break;
      case RunKind::Sprite: {
        Item item;
        item.glyph = base(run);
        item.glyph.sprite = run.sprite;
        item.glyph.advance = run.size;
        item.cls = BreakClass::Wide;
        out.back().items.push_back(item);
        out.back().breakSize = run.size;
        break;
      }
      case RunKind::Text: {
        size_t pos = 0;
        while (pos < run.text.size()) {
          char32_t c = utf8::DecodeNext(run.text, pos);
          Item item;
          item.glyph = base(run);
          item.glyph.codePoint = c;
          item.glyph.advance = CharAdvance(c, run.size);
          // The space test comes first because U+3000 is also in the wide ranges; it keeps its
          // full width but breaks like a space.
          item.cls = IsSpaceChar(c) ? BreakClass::Space : IsWideChar(c) ? BreakClass::Wide : BreakClass::Narrow;
          out.back().items.push_back(item);
        }
        out.back().breakSize = run.size;
        break;
      }
    }
  }
  return out;
}

class LineBuilder {
 public:
  LineBuilder(float width, float lineSpacing, TextLayoutResult& result)
      : width_(width), spacing_(lineSpacing), result_(result) {}

  void StartParagraph(float size) {
    Begin();
    emptySize_ = size;
  }

  void Space(const Item& item) { Append(item.glyph, true); }

  // One unbreakable piece: a Latin word or a single wide character.
  void Segment(const std::vector<Item>& items, size_t from, size_t to) {
    float segWidth = 0;
    for (size_t i = from; i < to; ++i) segWidth += items[i].glyph.advance;
    // In a box 100 wide at size 20, "hello world" needs 50 + 10 + 50 = 110, so "world" moves down
    // and the upper line keeps the space but has width 50. With nothing visible on the line yet,
    // moving down would gain no room.
    if (hasVisible_ && visible_ + trailing_ + segWidth > width_ + kFitTolerance) {
      Finish();
      Begin();
    }
    if (visible_ + trailing_ + segWidth <= width_ + kFitTolerance) {
      for (size_t i = from; i < to; ++i) Append(items[i].glyph, false);
      return;
    }
    // Wider than the whole box: cut it where it overflows.
    for (size_t i = from; i < to; ++i) {
      // hasVisible_ lets the first glyph in however wide it is, so the cut always makes progress.
      // At width 35 with glyphs 10 wide, "abcdef" becomes "abc" and "def".
      if (hasVisible_ && visible_ + trailing_ + items[i].glyph.advance > width_ + kFitTolerance) {
        Finish();
        Begin();
      }
      Append(items[i].glyph, false);
    }
  }

  // Stacks the line under those already in the result. The pen and width counters are not reset
  // here, so Begin has to run before more glyphs are added.
  void Finish() {
    float maxSize = 0;
    for (const Glyph& g : line_.glyphs) maxSize = std::max(maxSize, g.size);
    if (line_.glyphs.empty()) maxSize = emptySize_;
    line_.width = visible_;
    line_.height = spacing_ * maxSize;
    line_.top = result_.height;
    result_.height += line_.height;
    result_.width = std::max(result_.width, line_.width);
    result_.lines.push_back(std::move(line_));
    line_ = TextLine{};
  }

 private:
  void Begin() {
    line_ = TextLine{};
    visible_ = 0;
    trailing_ = 0;
    pen_ = 0;
    hasVisible_ = false;
  }

  void Append(Glyph g, bool space) {
    g.x = pen_;
    pen_ += g.advance;
    if (space) {
      trailing_ += g.advance;
    } else {
      // Spaces count towards the width only once something visible follows them.
      visible_ += trailing_ + g.advance;
      trailing_ = 0;
      hasVisible_ = true;
    }
    line_.glyphs.push_back(g);
  }

  float width_;
  float spacing_;
  TextLayoutResult& result_;
  TextLine line_;
  float visible_ = 0;
  float trailing_ = 0;
  float pen_ = 0;
  // Kept apart from visible_ because a zero-width glyph also counts as content.
  bool hasVisible_ = false;
  float emptySize_ = 0;
};

}  // namespace

// Used for both advance and break class, so changing a range moves line breaks as well as widths.
bool IsWideChar(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
         (c >= 0x1F900 && c <= 0x1F9FF) || (c >= 0x20000 && c <= 0x3FFFD);
}

float CharAdvance(char32_t c, float size) {
  if (c == U'\t') return 2.0f * size;
  if (IsZeroWidth(c)) return 0.0f;
  if (IsWideChar(c)) return size;
  return 0.5f * size;
}

TextLayoutResult LayoutText(std::string_view text, float width, const TextStyle& style) {
  TextLayoutResult result;
  // A zero, negative or NaN width turns wrapping off; the infinite box then passes each fit test
  // in Segment.
  bool wraps = style.wordWrap && std::isfinite(width) && width > 0;
  float boxWidth = wraps ? width : std::numeric_limits<float>::infinity();
  float spacing = std::isfinite(style.lineSpacing) && style.lineSpacing > 0 ? style.lineSpacing : 1.2f;
  LineBuilder builder(boxWidth, spacing, result);
  for (const Paragraph& p : Paragraphs(text, style)) {
    builder.StartParagraph(p.breakSize);
    const auto& items = p.items;
    size_t i = 0;
    while (i < items.size()) {
      if (items[i].cls == BreakClass::Space) {
        builder.Space(items[i]);
        ++i;
      } else if (items[i].cls == BreakClass::Wide) {
        builder.Segment(items, i, i + 1);
        ++i;
      } else {
        // Gathers the word across runs, so a colour or size change inside it offers no place to
        // break.
        size_t j = i;
        while (j < items.size() && items[j].cls == BreakClass::Narrow) ++j;
        builder.Segment(items, i, j);
        i = j;
      }
    }
    builder.Finish();
  }
  return result;
}

int LineCount(std::string_view text, float width, const TextStyle& style) {
  return static_cast<int>(LayoutText(text, width, style).lines.size());
}

float PreferredHeight(std::string_view text, float width, const TextStyle& style) {
  return LayoutText(text, width, style).height;
}

// The infinite width turns wrapping off even when the style asks for it.
float PreferredWidth(std::string_view text, const TextStyle& style) {
  return LayoutText(text, std::numeric_limits<float>::infinity(), style).width;
}

}  // namespace sl::text
