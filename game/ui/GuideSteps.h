#pragma once
// What the form base asks of the tutorial: whether a step is running, and to
// show the step whose target a form holds. The tutorial module implements it
// and forms find it in the module registry, so the form layer knows no
// tutorial.
#include "platform/framework/GameEventArgs.h"

namespace game {

// Asks every open form to offer its guide targets again.
class GuideInitEventArgs final : public sl::GameEvent<GuideInitEventArgs> {};

class IGuideSteps {
 public:
  virtual ~IGuideSteps() = default;
  // A step of the Guide table is the current one.
  virtual bool HasCurrentStep() const = 0;
  // Shows the current step when `targetId` is its target; true when shown.
  virtual bool ShowGuide(int targetId) = 0;
};

}  // namespace game
