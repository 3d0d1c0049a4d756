#pragma once
// Desktop input into the UI's input service: pointer calls become queued
// pointer events (dispatched in the Input phase of the next step), Escape
// the back key, typed text and editing keys go to the focused input field,
// and a closed window asks the runtime to quit.
#include "platform/render/InputSink.h"

namespace sl {
class Runtime;
class UIInput;
}  // namespace sl

namespace sl::render {

class UIInputSink final : public InputSink {
 public:
  // `runtime` may be null: a closed window then only ends PumpInput's loop.
  explicit UIInputSink(UIInput& input, Runtime* runtime = nullptr) : input_(input), runtime_(runtime) {}

  void PointerDown(Vec2 position, int pointerId) override;
  void PointerUp(Vec2 position, int pointerId) override;
  void PointerMove(Vec2 position, int pointerId, bool pressed) override;
  void BackKey() override;
  void TextInput(std::string_view utf8) override;
  void Edit(EditKey key) override;
  void QuitRequested() override;

 private:
  UIInput& input_;
  Runtime* runtime_;
};

}  // namespace sl::render
