#pragma once
// How a text box draws and measures its text.
#include "platform/text/Color.h"

namespace sl::text {

struct TextStyle {
  // Font size in layout units (pixels of the reference resolution).
  float fontSize = 30.0f;
  // The face colour: what text outside any colour tag is drawn in.
  Color color = Color::White();
  // Height of one line as a multiple of the largest font size on it.
  float lineSpacing = 1.2f;
  // Off: the text is shown exactly as typed, tags included.
  bool richText = true;
  // Off: lines break only at explicit line breaks.
  bool wordWrap = true;
};

}  // namespace sl::text
