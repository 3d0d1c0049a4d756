#pragma once
// Where desktop input goes once it is in the platform's terms: pointer
// positions in screen space (origin bottom-left, y up, in the logical
// screen's pixels), the back key, typed text and editing keys.
//
// The window translates SDL events into these calls (SdlInput); the UI layer
// adapts them to its pointer dispatch. Everything is called from PumpInput,
// before the frame's Step, so the input phase of that frame sees it.
#include <string_view>

#include "platform/scene/Geometry.h"

namespace sl::render {

enum class EditKey { Backspace, Delete, Left, Right, Home, End, Enter };

class InputSink {
 public:
  virtual ~InputSink() = default;
  // The primary button went down or up. `pointerId` is 0 for the left mouse
  // button (the game's single finger); other buttons are not forwarded.
  virtual void PointerDown(Vec2 position, int pointerId) {}
  virtual void PointerUp(Vec2 position, int pointerId) {}
  // The mouse moved; `pressed` is true while the button is held (a drag).
  virtual void PointerMove(Vec2 position, int pointerId, bool pressed) {}
  // Escape (the phone's back key).
  virtual void BackKey() {}
  // Text typed (UTF-8, one or more characters, composed by the input method).
  virtual void TextInput(std::string_view utf8) {}
  virtual void Edit(EditKey key) {}
  // The window was closed.
  virtual void QuitRequested() {}
};

}  // namespace sl::render
