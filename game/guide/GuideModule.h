#pragma once
// The tutorial module: decides whether a tutorial step may be shown and when
// the step on screen may close. A step is a row of the Guide table; the
// player's place in the chain is CurrentGuideId, the id of the last step
// closed (0 before the first). One step at a time is on screen, in the step
// form GuideUI.
//
// While loaded it is the form layer's before-click hook: every click
// registered through UIExtension first asks it to close the step on screen,
// which is how a click on the highlighted element ends the step.
#include "game/shell/BaseModule.h"
#include "game/ui/GuideSteps.h"

namespace sl {
class UIManager;
}

namespace game {

class GuidePrototype;
class PlayerProfile;

class GuideModule : public BaseModule, public IGuideSteps {
 public:
  GuideModule() = default;
  ~GuideModule() override;

  void OnLoad() override;
  void Release() override;

  // Opens step `id` when it is the next step and no step is on screen.
  bool ShowGuide(int id) override;
  // Closes the step on screen when its condition holds.
  virtual void CloseGuide();
  // Whether the condition of the step on screen holds.
  bool checkedCodition() const;
  // The Guide row whose id is CurrentGuideId + 1, or null.
  virtual const GuidePrototype* GetGuidePrototype() const;
  bool HasCurrentStep() const override { return GetGuidePrototype() != nullptr; }

  // The serial id of the open (or opening) step form; 0 when none.
  int CurrentGuideUIId() const { return currentGuideUIId; }
  // Told by the step form when it closes, however it was closed, so a step
  // form closed by anyone else never blocks the next step.
  void OnGuideUIClosed(int serialId);

  // The Guide row with this id, or null.
  static const GuidePrototype* GetGuideRow(int id);

 private:
  static PlayerProfile* Profile();
  // Forgets a step form that is no longer open or opening.
  void ForgetGoneForm(sl::UIManager& ui);

  int currentGuideUIId = 0;
  bool hooked_ = false;
};

}  // namespace game
