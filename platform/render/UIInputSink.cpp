/*
 * Passes each desktop input call on as at most one queued UI event, in the order the calls come; a
 * quit request alone bypasses the queue and goes to the runtime. No state is kept between calls,
 * and the input service, held by reference, must outlive the sink.
 */
#include "platform/render/UIInputSink.h"

#include <string>

#include "platform/core/Runtime.h"
#include "platform/ui/UIInput.h"

namespace sl::render {

void UIInputSink::PointerDown(Vec2 position, int pointerId) { input_.QueuePointerDown(position, pointerId); }

void UIInputSink::PointerUp(Vec2 position, int pointerId) { input_.QueuePointerUp(position, pointerId); }

void UIInputSink::PointerMove(Vec2 position, int pointerId, bool pressed) {
  // Hovering means nothing to a phone UI; only drags are passed on.
  if (pressed) input_.QueuePointerMove(position, pointerId);
}

void UIInputSink::BackKey() { input_.QueueKey(Key::Escape); }

void UIInputSink::TextInput(std::string_view utf8) {
  if (!utf8.empty()) input_.QueueText(std::string(utf8));
}

// There is no default case, so an EditKey not listed here queues nothing.
void UIInputSink::Edit(EditKey key) {
  switch (key) {
    case EditKey::Backspace: input_.QueueKey(Key::Backspace); break;
    case EditKey::Delete: input_.QueueKey(Key::Delete); break;
    case EditKey::Left: input_.QueueKey(Key::Left); break;
    case EditKey::Right: input_.QueueKey(Key::Right); break;
    case EditKey::Home: input_.QueueKey(Key::Home); break;
    case EditKey::End: input_.QueueKey(Key::End); break;
    case EditKey::Enter: input_.QueueKey(Key::Enter); break;
  }
}

void UIInputSink::QuitRequested() {
  if (runtime_) runtime_->RequestQuit();
}

}  // namespace sl::render
