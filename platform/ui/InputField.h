#pragma once
// A one-line (or multi-line) text input. A press on it while it is
// interactable gives it the focus (through the input service); typed text and
// editing keys then reach it until the focus moves elsewhere, Enter ends a
// one-line edit, or Escape is pressed. Typed characters are checked against
// the content type and the character limit (in characters, 0 for none)
// before they are inserted at the caret; text set in code is checked the
// same way. The text it shows is always drawn literally, never as markup.
//
// Content types:
//   Standard       any printable character (line breaks only when
//                  multi-line);
//   IntegerNumber  digits, with one "-" allowed in front;
//   Name           letters of any script, digits, "_", "-", "·" and single
//                  spaces between words (no leading or doubled space).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/Geometry.h"
#include "platform/scene/WeakRef.h"
#include "platform/ui/InputKeys.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/WidgetTypes.h"

namespace sl {

class Graphic;
class Text;
class UIInput;

enum class InputContentType { Standard = 0, IntegerNumber, Name };
enum class InputLineType { SingleLine = 0, MultiLine };

class InputField : public Cloneable<InputField, Selectable> {
 public:
  InputField() = default;
  InputField(const InputField& other);

  UIEvent<const std::string&> onValueChanged;
  UIEvent<const std::string&> onEndEdit;

  const std::string& GetText() const { return text_; }
  // Checked like typed text; the listeners run when the text changes.
  void SetText(std::string_view text);
  void SetTextWithoutNotify(std::string_view text);

  int CharacterLimit() const { return characterLimit_; }
  // 0 or less: no limit. A longer text is cut to the new limit.
  void SetCharacterLimit(int limit);
  InputContentType ContentType() const { return contentType_; }
  void SetContentType(InputContentType type);
  InputLineType LineType() const { return lineType_; }
  void SetLineType(InputLineType type) { lineType_ = type; }

  Text* TextComponent() const { return textComponent_.Get(); }
  void SetTextComponent(Text* text);
  Graphic* Placeholder() const { return placeholder_.Get(); }
  void SetPlaceholder(Graphic* placeholder);

  bool IsFocused() const { return focused_; }
  // In characters from the start, 0 to the length.
  size_t CaretPosition() const { return caret_; }
  void SetCaretPosition(size_t position);
  // The caret on screen while focused.
  std::optional<Rect> CaretRect() const;

  // Takes the focus (the caret goes to the end) / gives it up (the end-edit
  // listeners run).
  void ActivateInputField();
  void DeactivateInputField();

  // What the input service hands the focused field.
  void InsertText(std::string_view utf8);
  void ProcessKey(Key key);

  void OnPointerDown(PointerEventData& e) override;

  void RemapReferences(const CloneMap& map) override;

  std::string TypeName() const override { return RegisteredTypeName(*this, "InputField"); }
  // Settings: those of every selectable, "text", "characterLimit",
  // "contentType" ("Standard", "IntegerNumber", "Name"), "lineType"
  // ("SingleLine", "MultiLine"), "textComponent" and "placeholder" (paths
  // from this object; by default the children "Text" and "Placeholder").
  void ReadSettings(const json::Json& settings) override;
  void WriteSettings(json::Json& settings) const override;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  friend class UIInput;
  // Called by the input service when the focus arrives or leaves.
  void GainFocus();
  void LoseFocus();

  bool Accepts(const std::u32string& text, size_t pos, char32_t c) const;
  // `text` checked character by character from empty, then cut to the limit.
  std::string Filter(std::string_view text) const;
  void Apply(std::string text, bool notify);
  void UpdateLabel();
  UIInput* Input() const;

  std::string text_;
  int characterLimit_ = 0;
  InputContentType contentType_ = InputContentType::Standard;
  InputLineType lineType_ = InputLineType::SingleLine;
  std::string textPath_ = "Text";
  std::string placeholderPath_ = "Placeholder";
  WeakRef<Text> textComponent_;
  WeakRef<Graphic> placeholder_;
  bool focused_ = false;
  size_t caret_ = 0;
};

}  // namespace sl
