#pragma once
// What the main form tells the widgets that live on it (the message board,
// the fans task, the live-room bar and the stamina clock): it opened, came
// back, was covered, redrew everything or closed. Posted like every event,
// so the widgets hear it at the next event update.
#include "platform/framework/GameEventArgs.h"

namespace game {

enum class MainUIState : int {
  Opened = 0,     // after every opening, before the resume that follows it
  Resumed = 1,    // uncovered (also right after each opening)
  Paused = 2,     // covered by another form
  Refreshed = 3,  // a full refresh of the form's values ran
  Closed = 4,
};

class MainUIStateEventArgs final : public sl::GameEvent<MainUIStateEventArgs> {
 public:
  MainUIStateEventArgs() = default;
  explicit MainUIStateEventArgs(MainUIState state) : State(state) {}
  MainUIState State = MainUIState::Opened;
};

}  // namespace game
