/*
 * Pauses and resumes by changing the runtime clock's time scale, which is also the game speed.
 */
#include "platform/framework/Base.h"

#include "platform/core/Runtime.h"
#include "platform/framework/ResourceManager.h"

namespace sl {

void GamePause::PauseGame() {
  // A second pause would otherwise store 0 as the speed to restore, and resuming would leave the
  // game stopped.
  if (IsGamePaused()) return;
  speedBeforePause_ = clock_.TimeScale();
  clock_.SetTimeScale(0.0);
}

void GamePause::ResumeGame() {
  if (!IsGamePaused()) return;
  clock_.SetTimeScale(speedBeforePause_);
}

// Read from the clock, with no flag of its own.
bool GamePause::IsGamePaused() const { return clock_.TimeScale() <= 0.0; }

Base::Base(Runtime& runtime) : runtime_(runtime), pause_(runtime.clock()) {}

double Base::GameSpeed() const { return runtime_.clock().TimeScale(); }

void Base::SetGameSpeed(double speed) { runtime_.clock().SetTimeScale(speed); }

bool Base::EditorResourceMode() const {
  auto* resources = runtime_.Find<ResourceManager>();
  return resources && resources->Mode() == ResourceMode::Editor;
}

}  // namespace sl
