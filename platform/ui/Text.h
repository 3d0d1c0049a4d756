#pragma once
// A text box: its content (rich text unless switched off), font, size,
// alignment and how it overflows. Line counts, preferred sizes and the
// placement of every glyph come from the text layer's deterministic metrics,
// so the same text gives the same numbers on every machine.
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Geometry.h"
#include "platform/text/TextLayout.h"
#include "platform/text/TextStyle.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/WidgetTypes.h"

namespace sl {

enum class TextAnchor {
  UpperLeft = 0, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};
enum class HorizontalWrapMode { Wrap = 0, Overflow };
enum class VerticalWrapMode { Truncate = 0, Overflow };

class Text : public Cloneable<Text, Graphic> {
 public:
  Text() = default;

  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  const std::string& Font() const { return font_; }
  void SetFont(std::string font) { font_ = std::move(font); }
  float FontSize() const { return fontSize_; }
  // Sizes below 1 become 1.
  void SetFontSize(float size);
  TextAnchor Alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a) { alignment_ = a; }
  bool RichText() const { return richText_; }
  void SetRichText(bool value) { richText_ = value; }
  HorizontalWrapMode HorizontalOverflow() const { return horizontalOverflow_; }
  void SetHorizontalOverflow(HorizontalWrapMode m) { horizontalOverflow_ = m; }
  VerticalWrapMode VerticalOverflow() const { return verticalOverflow_; }
  void SetVerticalOverflow(VerticalWrapMode m) { verticalOverflow_ = m; }
  float LineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing);

  // The style the text layer measures with (colour, size, spacing, wrap).
  text::TextStyle Style() const;
  // The lines of the text in its own box (wrapped at the box width unless
  // the horizontal overflow is Overflow).
  text::TextLayoutResult Layout() const;
  // How many lines the text needs in its box, and in a box `width` wide
  // (wrapped there whatever the overflow setting).
  int LineCount() const;
  int LineCountIn(float width) const;
  // The height the text needs at the box's width, and its widest line
  // unwrapped.
  float PreferredHeight() const;
  float PreferredWidth() const;

  // Where each line starts, relative to the top-left corner of the box
  // (x to the right, y down), with the alignment applied.
  std::vector<Vec2> LineOrigins(const text::TextLayoutResult& layout) const;
  // Lines that fit the box: all of them unless the vertical overflow is
  // Truncate, then those that end within the box height (at least one).
  size_t VisibleLineCount(const text::TextLayoutResult& layout) const;

  // The caret before code point `index` of the shown text, as a thin
  // rectangle on screen (for plain text; rich text positions are by glyph).
  Rect CaretRect(size_t index) const;

  void FillDrawItem(UIDrawItem& item) const override;

  std::string TypeName() const override { return RegisteredTypeName(*this, "Text"); }
  // Settings: "text", "font", "fontSize", "color", "raycastTarget",
  // "alignment" (UpperLeft .. LowerRight), "richText", "horizontalOverflow"
  // ("Wrap", "Overflow"), "verticalOverflow" ("Truncate", "Overflow"),
  // "lineSpacing".
  void ReadSettings(const json::Json& settings) override;
  void WriteSettings(json::Json& settings) const override;

 private:
  std::string text_;
  std::string font_;
  float fontSize_ = 30.0f;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool richText_ = true;
  HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
  float lineSpacing_ = 1.2f;
};

}  // namespace sl
