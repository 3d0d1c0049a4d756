/*
 * Lays out a string in its rectangle and gives the renderer the lines, their origins and the
 * number to show. This code keeps no layout between calls: each query works from the current text,
 * style and box, so setters have nothing to invalidate, but repeated queries repeat the work. Line
 * positions are measured down from the top of the box, and CaretRect converts them to screen
 * space.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Utf8.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UIDrawList.h"
#include "platform/ui/WidgetSettings.h"

namespace sl {

namespace {
constexpr std::initializer_list<std::pair<const char*, TextAnchor>> kAnchors = {
    {"UpperLeft", TextAnchor::UpperLeft},     {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},   {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},     {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight}};
constexpr std::initializer_list<std::pair<const char*, HorizontalWrapMode>> kHorizontal = {
    {"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}};
constexpr std::initializer_list<std::pair<const char*, VerticalWrapMode>> kVertical = {
    {"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}};

text::Color ToTextColor(const Color& c) {
  Color32 b = c.ToColor32();
  return text::Color{b.r, b.g, b.b, b.a};
}

bool IsBreak(char32_t c) { return c == U'\n' || c == U'\r'; }
}  // namespace

// Sizes below 1 are raised to 1. Infinity would pass through std::max, so it is caught first and
// also becomes 1.
void Text::SetFontSize(float size) { fontSize_ = std::isfinite(size) ? std::max(1.0f, size) : 1.0f; }

// Zero, negative and non-finite spacings fall back to 1.2, not to the nearest allowed value.
void Text::SetLineSpacing(float spacing) { lineSpacing_ = std::isfinite(spacing) && spacing > 0.0f ? spacing : 1.2f; }

text::TextStyle Text::Style() const {
  text::TextStyle s;
  s.fontSize = fontSize_;
  s.color = ToTextColor(GetColor());
  s.lineSpacing = lineSpacing_;
  s.richText = richText_;
  s.wordWrap = horizontalOverflow_ == HorizontalWrapMode::Wrap;
  return s;
}

text::TextLayoutResult Text::Layout() const {
  // Overflowing text gets an infinite width, so the box never limits its lines. PreferredHeight
  // uses the same rule to agree with this layout.
  float width = horizontalOverflow_ == HorizontalWrapMode::Wrap ? Transform().GetRect().width
                                                                 : std::numeric_limits<float>::infinity();
  return text::LayoutText(text_, width, Style());
}

int Text::LineCount() const { return static_cast<int>(Layout().LineCount()); }

int Text::LineCountIn(float width) const {
  text::TextStyle style = Style();
  // Wrapping is forced on, whatever the text's own mode, so that the given width takes effect.
  style.wordWrap = true;
  return text::LineCount(text_, width, style);
}

float Text::PreferredHeight() const {
  float width = horizontalOverflow_ == HorizontalWrapMode::Wrap ? Transform().GetRect().width
                                                                 : std::numeric_limits<float>::infinity();
  return text::PreferredHeight(text_, width, Style());
}

float Text::PreferredWidth() const { return text::PreferredWidth(text_, Style()); }

std::vector<Vec2> Text::LineOrigins(const text::TextLayoutResult& layout) const {
  Rect box = Transform().GetRect();
  // The enumerators must stay in row order, three to a row: value 5 gives column 2 and row 1,
  // which is middle right.
  int column = static_cast<int>(alignment_) % 3;  // 0 left, 1 centre, 2 right
  int row = static_cast<int>(alignment_) / 3;     // 0 upper, 1 middle, 2 lower
  float used = 0.0f;
  size_t visible = VisibleLineCount(layout);
  // Only visible lines count, so truncated text is aligned by what is shown. In a box 100 high,
  // two lines of 20 start at 30 when centred and at 60 when lower.
  for (size_t i = 0; i < visible; ++i) used += layout.lines[i].height;
  float top = row == 0 ? 0.0f : row == 1 ? (box.height - used) * 0.5f : box.height - used;
  std::vector<Vec2> out;
  out.reserve(layout.lines.size());
  // Hidden lines get an origin too, so the result can be indexed like layout.lines. A line wider
  // than the box gets a negative x when centred or right aligned and spills out to the left.
  for (const auto& line : layout.lines) {
    float x = column == 0 ? 0.0f : column == 1 ? (box.width - line.width) * 0.5f : box.width - line.width;
    out.push_back({x, top + line.top});
  }
  return out;
}

size_t Text::VisibleLineCount(const text::TextLayoutResult& layout) const {
  if (verticalOverflow_ == VerticalWrapMode::Overflow) return layout.lines.size();
  float height = Transform().GetRect().height;
  size_t n = 0;
  for (const auto& line : layout.lines) {
    // The first line is shown even when the box is too low for it, and the 0.01 absorbs rounding.
    // In a box 50 high with lines of 20, the third would end at 60, so two are visible.
    if (n > 0 && line.top + line.height > height + 0.01f) break;
    ++n;
  }
  return n;
}

Rect Text::CaretRect(size_t index) const {
  text::TextLayoutResult layout = Layout();
  std::vector<Vec2> origins = LineOrigins(layout);
  // One caret stop per code point, plus one at the end: every glyph is one
  // code point of the text, and an explicit line break (no glyph) sits at
  // the end of the line it closes.
  std::u32string cps = utf8::Decode(text_);
  struct Stop {
    size_t line;
    float x;
  };
  std::vector<Stop> stops;
  stops.reserve(cps.size() + 1);
  size_t cp = 0;
  for (size_t li = 0; li < layout.lines.size(); ++li) {
    const auto& line = layout.lines[li];
    // Starts at the line's left edge, so a line without glyphs still has a place for its caret.
    float endX = origins[li].x;
    for (const auto& g : line.glyphs) {
      stops.push_back({li, origins[li].x + g.x});
      endX = origins[li].x + g.x + g.advance;
      ++cp;
    }
    if (cp < cps.size() && IsBreak(cps[cp])) {
      stops.push_back({li, endX});
      // A CR LF pair is one break but two code points, so it needs two stops at the same place to
      // keep indices aligned. "a\r\nb" gives stops 0 to 2 on the first line, and 3 and 4 on the
      // second.
      if (cps[cp] == U'\r' && cp + 1 < cps.size() && cps[cp + 1] == U'\n') {
        stops.push_back({li, endX});
        ++cp;
      }
      ++cp;
    } else if (li + 1 == layout.lines.size()) {
      // Only the last line gets a closing stop. After a soft wrap, the next index belongs to the
      // first glyph of the following line.
      stops.push_back({li, endX});
    }
  }
  Rect box = Transform().GetRect();
  float x = 0.0f, top = 0.0f, height = fontSize_ * lineSpacing_;
  if (!stops.empty()) {
    // An index past the end lands on the last stop.
    const Stop& s = stops[std::min(index, stops.size() - 1)];
    x = s.x;
    top = origins[s.line].y;
    height = layout.lines[s.line].height;
  } else {
    int column = static_cast<int>(alignment_) % 3;
    x = column == 0 ? 0.0f : column == 1 ? box.width * 0.5f : box.width;
  }
  // Local y grows upward while top grows downward: with YMax 50, top 10 and height 20, the caret
  // runs from 20 to 40.
  Vec2 a = Transform().LocalPointToScreenPoint({box.x + x, box.YMax() - top - height});
  Vec2 b = Transform().LocalPointToScreenPoint({box.x + x, box.YMax() - top});
  // Two local units wide at the current scale, but at least 1, so it stays visible on a
  // scaled-down canvas.
  float w = std::max(1.0f, 2.0f * Transform().WorldScale().x);
  return Rect(a.x, a.y, w, b.y - a.y);
}

void Text::FillDrawItem(UIDrawItem& item) const {
  item.kind = UIDrawKind::Text;
  item.text = text_;
  item.font = font_;
  item.fontSize = fontSize_;
  item.alignment = alignment_;
  item.textLayout = Layout();
  // The count and the origins come from the layout stored in the item, so all three describe the
  // same lines.
  item.visibleLines = VisibleLineCount(item.textLayout);
  item.lineOrigins = LineOrigins(item.textLayout);
}

void Text::ReadSettings(const json::Json& settings) {
  SettingsReader r(settings, *this, TypeName());
  ReadGraphicSettings(r);
  r.String("text", text_);
  r.String("font", font_);
  float size = fontSize_;
  r.Float("fontSize", size);
  // Goes through the setter so that a size from the settings obeys the same minimum as one set
  // from code; line spacing below does likewise.
  SetFontSize(size);
  r.Enum("alignment", alignment_, kAnchors);
  r.Bool("richText", richText_);
  r.Enum("horizontalOverflow", horizontalOverflow_, kHorizontal);
  r.Enum("verticalOverflow", verticalOverflow_, kVertical);
  float spacing = lineSpacing_;
  r.Float("lineSpacing", spacing);
  SetLineSpacing(spacing);
}

void Text::WriteSettings(json::Json& settings) const {
  WriteGraphicSettings(settings);
  settings["text"] = text_;
  settings["font"] = font_;
  settings["fontSize"] = FloatToJson(fontSize_);
  settings["alignment"] = EnumName(alignment_, kAnchors);
  settings["richText"] = richText_;
  settings["horizontalOverflow"] = EnumName(horizontalOverflow_, kHorizontal);
  settings["verticalOverflow"] = EnumName(verticalOverflow_, kVertical);
  settings["lineSpacing"] = FloatToJson(lineSpacing_);
}

}  // namespace sl
