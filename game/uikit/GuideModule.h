#pragma once
// The tutorial module: tutorial steps on the forms' guide targets.
// For now a stand-in with the least behaviour the forms need: no step is
// ever current, so no target is shown and closing does nothing.
#include "game/shell/BaseModule.h"
#include "platform/framework/GameEventArgs.h"

namespace game {

class GuidePrototype;

// Asks every open form to offer its guide targets again.
class GuideInitEventArgs final : public sl::GameEvent<GuideInitEventArgs> {};

class GuideModule : public BaseModule {
 public:
  // Opens step `id` when it is the next step; false when nothing was shown.
  virtual bool ShowGuide(int id) {
    (void)id;
    return false;
  }
  // Closes the step on screen.
  virtual void CloseGuide() {}
  // The next step's row, or null when there is none.
  virtual const GuidePrototype* GetGuidePrototype() const { return nullptr; }
};

}  // namespace game
