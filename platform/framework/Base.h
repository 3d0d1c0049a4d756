#pragma once
// The framework's base service: pause and resume of the game, the game
// speed, and the development-mode switches read at start-up.
#include "platform/framework/Localization.h"

namespace sl {

class Clock;
class Runtime;

// Pausing sets the time scale to 0 and remembers the scale it had; resuming
// puts that scale back. Pausing a paused game or resuming a running one
// changes nothing.
class GamePause {
 public:
  explicit GamePause(Clock& clock) : clock_(clock) {}

  void PauseGame();
  void ResumeGame();
  bool IsGamePaused() const;
  // The scale that ResumeGame will restore (valid while paused).
  double SpeedBeforePause() const { return speedBeforePause_; }

 private:
  Clock& clock_;
  double speedBeforePause_ = 1.0;
};

class Base {
 public:
  explicit Base(Runtime& runtime);

  void PauseGame() { pause_.PauseGame(); }
  void ResumeGame() { pause_.ResumeGame(); }
  bool IsGamePaused() const { return pause_.IsGamePaused(); }
  double GameSpeed() const;
  void SetGameSpeed(double speed);
  void ResetNormalGameSpeed() { SetGameSpeed(1.0); }

  // True when the ResourceManager reads assets straight from the project
  // (ResourceMode::Editor); false without one.
  bool EditorResourceMode() const;
  // The language chosen for development runs (Unspecified: none chosen).
  Language EditorLanguage() const { return editorLanguage_; }
  void SetEditorLanguage(Language language) { editorLanguage_ = language; }

 private:
  Runtime& runtime_;
  GamePause pause_;
  Language editorLanguage_ = Language::Unspecified;
};

}  // namespace sl
