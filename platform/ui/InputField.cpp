/*
 * Holds the text of an editable field with its caret and focus, and shows it through a text
 * component and a placeholder. Whole texts pass through Filter and typed ones through InsertText,
 * both asking Accepts about each character; Apply then stores the result, refreshes the label and
 * raises onValueChanged. The caret counts code points while text_ is UTF-8, so edits decode,
 * change and encode again. ReadSettings only stores text and paths; Awake finds the components and
 * shows the text. Focus goes through UIInput when there is one.
 */
#include "platform/ui/InputField.h"

#include <algorithm>

#include "platform/core/Utf8.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/WidgetSettings.h"

namespace sl {

namespace {
constexpr std::initializer_list<std::pair<const char*, InputContentType>> kContent = {
    {"Standard", InputContentType::Standard},
    {"IntegerNumber", InputContentType::IntegerNumber},
    {"Name", InputContentType::Name}};
constexpr std::initializer_list<std::pair<const char*, InputLineType>> kLines = {
    {"SingleLine", InputLineType::SingleLine}, {"MultiLine", InputLineType::MultiLine}};

// Besides the ASCII and C1 control ranges this covers the Unicode line and paragraph separators,
// which would break a line.
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0x2028 && c <= 0x2029); }
bool IsZeroWidth(char32_t c) { return (c >= 0x200B && c <= 0x200F) || c == 0x2060 || c == 0xFEFF; }
bool IsAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
}  // namespace

// Focus is left out, so a copy does not take over an edit in progress. The component references
// still point at the original's objects until RemapReferences runs.
InputField::InputField(const InputField& other)
    : Cloneable<InputField, Selectable>(other),
      text_(other.text_),
      characterLimit_(other.characterLimit_),
      contentType_(other.contentType_),
      lineType_(other.lineType_),
      textPath_(other.textPath_),
      placeholderPath_(other.placeholderPath_),
      textComponent_(other.textComponent_),
      placeholder_(other.placeholder_),
      caret_(other.caret_) {}

// Judges one character for insertion before pos, given the text already there; pos must not exceed
// its length.
bool InputField::Accepts(const std::u32string& text, size_t pos, char32_t c) const {
  const bool lineBreak = c == U'\n' || c == U'\r';
  if (lineBreak) return lineType_ == InputLineType::MultiLine && contentType_ == InputContentType::Standard && c == U'\n';
  if (IsControl(c) || c == utf8::kReplacement) return false;
  switch (contentType_) {
    case InputContentType::Standard:
      return true;
    case InputContentType::IntegerNumber:
      // A digit may not go before a leading minus: 7 at the front of "-5" would make "7-5".
      if (IsDigit(c)) return !(pos == 0 && !text.empty() && text[0] == U'-');
      return c == U'-' && pos == 0 && (text.empty() || text[0] != U'-');
    case InputContentType::Name: {
      if (c == U' ') {
        // Refuses a space at the front or beside another, so "a b" takes none at 1 or 2. A
        // trailing space passes, as the next word may follow.
        if (pos == 0 || text[pos - 1] == U' ') return false;
        return pos >= text.size() || text[pos] != U' ';
      }
      if (IsAsciiLetter(c) || IsDigit(c) || c == U'_' || c == U'-' || c == 0x00B7) return true;
      // Other ASCII, punctuation included, is refused; beyond ASCII, whatever is neither white
      // space nor zero-width passes.
      if (c < 0x80) return false;
      return !utf8::IsWhiteSpace(c) && !IsZeroWidth(c);
    }
  }
  return false;
}

std::string InputField::Filter(std::string_view text) const {
  std::u32string in = utf8::Decode(text);
  std::u32string out;
  for (char32_t c : in) {
    // Counts accepted characters, not input ones: with a limit of 3, an integer field turns
    // "1a234" into "123".
    if (characterLimit_ > 0 && out.size() >= static_cast<size_t>(characterLimit_)) break;
    // Checked against the output so far, so in a name "a  b" loses its second space.
    if (Accepts(out, out.size(), c)) out.push_back(c);
  }
  return utf8::Encode(out);
}

void InputField::Apply(std::string text, bool notify) {
  // An unchanged text raises no event, but the label is still brought into line.
  if (text == text_) {
    UpdateLabel();
    return;
  }
  text_ = std::move(text);
  // The new text may be shorter, and the caret must not lie beyond its end.
  caret_ = std::min(caret_, utf8::CodePointCount(text_));
  UpdateLabel();
  if (notify) {
    onValueChanged.SetWhere("onValueChanged of input field '" + Owner().Path() + "'");
    onValueChanged.Invoke(text_);
  }
}

void InputField::SetText(std::string_view text) { Apply(Filter(text), true); }
void InputField::SetTextWithoutNotify(std::string_view text) { Apply(Filter(text), false); }

void InputField::SetCharacterLimit(int limit) {
  characterLimit_ = std::max(0, limit);
  // Filters the present text again: a limit of 3 cuts "hello" to "hel" and listeners hear of it. A
  // limit of 0 cuts nothing.
  Apply(Filter(text_), true);
}

void InputField::SetContentType(InputContentType type) {
  contentType_ = type;
  Apply(Filter(text_), true);
}

void InputField::SetTextComponent(Text* text) {
  textComponent_ = text;
  // A path left here would win over the new component in WriteSettings, and after a null Awake
  // would look the old one up.
  textPath_.clear();
  if (text) text->SetRichText(false);
  UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
  placeholder_ = placeholder;
  placeholderPath_.clear();
  UpdateLabel();
}

void InputField::SetCaretPosition(size_t position) { caret_ = std::min(position, utf8::CodePointCount(text_)); }

std::optional<Rect> InputField::CaretRect() const {
  Text* t = textComponent_.Get();
  if (!focused_ || !t) return std::nullopt;
  return t->CaretRect(caret_);
}

UIInput* InputField::Input() const {
  if (!Owner().ActiveInHierarchy()) return nullptr;
  return GetScene().GetRuntime().Find<UIInput>();
}

void InputField::ActivateInputField() {
  if (!IsInteractable()) return;
  if (UIInput* input = Input()) {
    input->SetFocus(this);
  } else {
    GainFocus();
  }
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Input() is no use here, as it gives null for an inactive object, and OnDisable can call this
  // in that state.
  UIInput* input = GetScene().GetRuntime().Find<UIInput>();
  // Focus that UIInput holds for another field is left alone.
  if (input && input->FocusedField() == this) {
    input->ClearFocus();
  } else {
    LoseFocus();
  }
}

void InputField::GainFocus() {
  focused_ = true;
  caret_ = utf8::CodePointCount(text_);
}

void InputField::LoseFocus() {
  if (!focused_) return;
  // Cleared before the event, so a listener that deactivates the field again returns at once and
  // onEndEdit is not raised twice.
  focused_ = false;
  onEndEdit.SetWhere("onEndEdit of input field '" + Owner().Path() + "'");
  onEndEdit.Invoke(text_);
}

void InputField::InsertText(std::string_view utf8Text) {
  if (!focused_ || !IsInteractable()) return;
  std::u32string cur = utf8::Decode(text_);
  // ReadSettings can shorten the text without moving the caret, so it is limited here.
  size_t caret = std::min(caret_, cur.size());
  bool changed = false;
  for (char32_t c : utf8::Decode(utf8Text)) {
    if (c == U'\r') continue;  // "\r\n" from a paste counts once
    if (characterLimit_ > 0 && cur.size() >= static_cast<size_t>(characterLimit_)) break;
    // A refused character is skipped and the rest still tried: pasting "a3" into the integer "12"
    // at caret 1 gives "132" and caret 2.
    if (!Accepts(cur, caret, c)) continue;
    cur.insert(cur.begin() + static_cast<std::ptrdiff_t>(caret), c);
    ++caret;
    changed = true;
  }
  // Set before Apply, so listeners see the caret after the insertion. The whole paste raises one
  // event.
  caret_ = caret;
  if (changed) Apply(utf8::Encode(cur), true);
}

void InputField::ProcessKey(Key key) {
  if (!focused_) return;
  std::u32string cur = utf8::Decode(text_);
  size_t caret = std::min(caret_, cur.size());
  switch (key) {
    case Key::Backspace:
      if (caret > 0 && IsInteractable()) {
        cur.erase(cur.begin() + static_cast<std::ptrdiff_t>(caret - 1));
        // Backspace in "abc" at caret 2 leaves "ac" with the caret at 1; Delete below removes the
        // character after the caret, which stays put.
        caret_ = caret - 1;
        Apply(utf8::Encode(cur), true);
      }
      break;
    case Key::Delete:
      if (caret < cur.size() && IsInteractable()) {
        cur.erase(cur.begin() + static_cast<std::ptrdiff_t>(caret));
        Apply(utf8::Encode(cur), true);
      }
      break;
    // Moving the caret needs focus but not an interactable field, unlike the edits above.
    case Key::Left: caret_ = caret > 0 ? caret - 1 : 0; break;
    case Key::Right: caret_ = std::min(caret + 1, cur.size()); break;
    case Key::Home: caret_ = 0; break;
    case Key::End: caret_ = cur.size(); break;
    case Key::Enter:
      if (lineType_ == InputLineType::MultiLine) {
        // Accepts still has its say, so a multi-line field whose content type is not Standard
        // takes no break.
        InsertText("\n");
      } else {
        DeactivateInputField();
      }
      break;
    case Key::Escape: DeactivateInputField(); break;
    default: break;
  }
}

void InputField::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  // A focused field is not activated again, as gaining focus moves the caret to the end.
  if (IsInteractable() && !focused_) ActivateInputField();
}

void InputField::UpdateLabel() {
  if (Text* t = textComponent_.Get()) t->SetText(text_);
  if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty());
}

void InputField::Awake() {
  Selectable::Awake();
  // A component already set, in code or by cloning, takes precedence over the path.
  if (!textComponent_ && !textPath_.empty()) {
    if (GameObject* o = ResolveRelativePath(Owner(), textPath_)) textComponent_ = o->GetComponent<Text>();
  }
  if (!placeholder_ && !placeholderPath_.empty()) {
    if (GameObject* o = ResolveRelativePath(Owner(), placeholderPath_)) placeholder_ = o->GetComponent<Graphic>();
  }
  // What a player types is shown as typed: markup in it never applies.
  if (Text* t = textComponent_.Get()) t->SetRichText(false);
  // Shows the text that ReadSettings stored without touching the label.
  UpdateLabel();
}

void InputField::OnDisable() {
  // Ends the edit first, so onEndEdit is raised before the base class handles the disabling.
  if (focused_) DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::RemapReferences(const CloneMap& map) {
  Selectable::RemapReferences(map);
  // Turns references copied from the original into the ones the map gives for the clone.
  textComponent_ = map.Map(textComponent_);
  placeholder_ = map.Map(placeholder_);
}

void InputField::ReadSettings(const json::Json& settings) {
  SettingsReader r(settings, *this, TypeName());
  ReadSelectableSettings(r, settings);
  r.Int("characterLimit", characterLimit_);
  characterLimit_ = std::max(0, characterLimit_);
  r.Enum("contentType", contentType_, kContent);
  r.Enum("lineType", lineType_, kLines);
  // Read after the limit and the types, because Filter depends on them. A layout without "text"
  // still has the current text filtered by the new rules, and no event is raised.
  std::string text = text_;
  r.String("text", text);
  text_ = Filter(text);
  r.String("textComponent", textPath_);
  r.String("placeholder", placeholderPath_);
}

void InputField::WriteSettings(json::Json& settings) const {
  WriteSelectableSettings(settings);
  settings["text"] = text_;
  settings["characterLimit"] = characterLimit_;
  settings["contentType"] = EnumName(contentType_, kContent);
  settings["lineType"] = EnumName(lineType_, kLines);
  // A path from the settings is written back as it was; one is worked out from the component when
  // there is none.
  std::string t = textPath_;
  if (t.empty() && textComponent_) t = RelativePathBetween(Owner(), textComponent_->Owner());
  settings["textComponent"] = t;
  std::string p = placeholderPath_;
  if (p.empty() && placeholder_) p = RelativePathBetween(Owner(), placeholder_->Owner());
  settings["placeholder"] = p;
}

}  // namespace sl
