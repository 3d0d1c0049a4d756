#pragma once
// Deterministic text metrics: the same text, box and style give the same
// lines, widths and heights on every machine, whatever font a renderer later
// draws with, so line counts and preferred heights that the game stores or
// compares never depend on the device.
//
// The advance rule, for a font of size S:
//   - wide characters advance 1.0 x S: CJK ideographs and radicals, kana,
//     hangul, CJK and full-width punctuation and forms (U+1100-115F,
//     U+2E80-303E, U+3041-33FF, U+3400-4DBF, U+4E00-9FFF, U+A000-A4CF,
//     U+AC00-D7A3, U+F900-FAFF, U+FE30-FE4F, U+FF00-FF60, U+FFE0-FFE6,
//     U+1F300-1F64F, U+1F900-1F9FF, U+20000-3FFFD);
//   - an inline sprite advances 1.0 x S;
//   - a tab advances 2.0 x S;
//   - zero-width characters (U+200B-200D, U+2060, U+FEFF, combining marks
//     U+0300-036F) and other control characters advance 0;
//   - every other character advances 0.5 x S.
//   S is the size in effect at that character (the style's size or a <size>).
// A line is lineSpacing (1.2 by default) x the largest size on it high; an
// empty line takes the size in effect where it stands. The text's height is
// the sum of its lines; an empty text has no lines and height 0.
//
// Wrapping in a box W wide (word wrap on, W > 0 and finite; otherwise lines
// break only at explicit breaks):
//   - a line may break before or after any wide character or sprite, so
//     Chinese text breaks between any two characters;
//   - Latin text breaks at spaces (U+0020, tab, U+2000-200A, the ideographic
//     space U+3000) and at U+200B; the spaces at a break stay at the end of
//     the upper line and count neither for its width nor for fitting;
//   - a word wider than the box starts on a line of its own and is cut
//     between characters where it overflows;
//   - every line holds at least one character, so a box narrower than one
//     character gives one character per line.
// Every explicit break starts a new line, so "a\n" has two lines.
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/text/Color.h"
#include "platform/text/TextStyle.h"

namespace sl::text {

struct Glyph {
  char32_t codePoint = 0;  // 0 for a sprite
  int sprite = -1;
  float x = 0.0f;          // left edge within the line
  float advance = 0.0f;
  float size = 0.0f;
  Color color;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikethrough = false;
  bool operator==(const Glyph&) const = default;
};

struct TextLine {
  std::vector<Glyph> glyphs;  // trailing spaces of a wrapped line included
  float width = 0.0f;         // without trailing spaces
  float height = 0.0f;
  float top = 0.0f;           // distance from the top of the text
  bool operator==(const TextLine&) const = default;
};

struct TextLayoutResult {
  std::vector<TextLine> lines;
  float width = 0.0f;   // the widest line
  float height = 0.0f;  // all lines
  size_t LineCount() const { return lines.size(); }
  bool operator==(const TextLayoutResult&) const = default;
};

// The advance of one character at font size `size` (the rule above).
float CharAdvance(char32_t codePoint, float size);
// True for the characters that advance 1.0 x size.
bool IsWideChar(char32_t codePoint);

// Lays out `text` (rich text unless the style says otherwise) in a box
// `width` wide.
TextLayoutResult LayoutText(std::string_view text, float width, const TextStyle& style = {});

// The number of lines `text` needs in a box `width` wide.
int LineCount(std::string_view text, float width, const TextStyle& style = {});
// The height `text` needs in a box `width` wide.
float PreferredHeight(std::string_view text, float width, const TextStyle& style = {});
// The width of the widest line when nothing wraps.
float PreferredWidth(std::string_view text, const TextStyle& style = {});

}  // namespace sl::text
