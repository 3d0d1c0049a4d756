#pragma once
// The tutorial step form (UIType GuideUI, group AlwaysTop): darkens the
// screen around the element a step points at, shows the step's message
// bubble and a pointing effect on the element, and decides which clicks it
// takes.
//
// Layout: "GoRect" (GuideMaskImage + GuideUIMaskRect), "GoCircle"
// (GuideMaskImage + GuideUIMaskCircle), "HyalineCircle" (a transparent click
// area put over the target; a click goes on to the next step), "Mask" (a
// full-screen click area for steps without hole; a click closes the step),
// "MessageBg/Message" (the bubble and its text), "ImgRect", "effgo".
//
// Clicks: with mask type 1 or 2 a click on the target goes through the hole
// to the target itself (whose click, registered through UIExtension, closes
// the step and then does its own work); every other click on the form is
// taken by the form. With types 3, 4 and 5 the form takes every click.
// While the element is away (its form closed or hidden), the form shows
// nothing and lets every click pass; it shows again when the element is back.
// The same holds while a pop-up (a dialog, a notice, a reward) lies over the
// element's form: the pop-up must be answerable, so the step waits, unseen,
// until it is closed (an award dialog after the prologue opens just as the
// first step does).
#include <any>
#include <array>
#include <optional>
#include <vector>

#include "game/data/GuideRows.h"
#include "game/ui/UGUIForm.h"
#include "platform/scene/Component.h"
#include "platform/scene/Geometry.h"
#include "platform/scene/WeakRef.h"
#include "platform/ui/PointerEvents.h"

namespace sl {
class GameObject;
class RectTransform;
class Text;
}  // namespace sl

namespace game {

class GuideModule;
class GuideTarget;
class GuideUIMaskCircle;
class GuideUIMaskRect;
class PlayerProfile;

class GuideUI : public sl::Cloneable<GuideUI, UGUIForm>, public sl::IRaycastFilter, public sl::IPointerClickHandler {
 public:
  GuideUI() = default;
  GuideUI(const GuideUI& other) : Cloneable(other) {}

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;
  void OnUpdate(double elapseSeconds, double realElapseSeconds) override;

  // The hit test of every graphic of the form.
  bool IsRaycastLocationValid(sl::Vec2 screenPoint) const override;
  // A click the form takes itself.
  void OnPointerClick(sl::PointerEventData& e) override;

  // Whether the condition of the row on screen holds. A row without a
  // minimum (Condition "0") counts as holding.
  bool checkedCodition() const;

  const std::optional<GuidePrototype>& CurrentGuide() const { return currentGuide; }
  // Whether an open pop-up, or another screen of its own group, lies over
  // the form that holds the target: the step waits, unseen, and a tap on
  // what covers it does not close it.
  bool CoveredByForm() const;
  sl::RectTransform* Target() const { return target.Get(); }
  sl::GameObject* MessageBg() const { return messageBg_; }

 private:
  void HideAll();
  void HideVisuals();
  // Shows the masks, bubble and pointer of the row on screen at `t`.
  void ShowStep(sl::RectTransform& t);
  bool TargetOnScreen() const;
  // The target is on screen and nothing lies over it: the step is shown.
  bool StepVisible() const { return TargetOnScreen() && !CoveredByForm(); }
  GuideModule* Module() const;
  PlayerProfile* Profile() const;

  GuideUIMaskRect* GoRect = nullptr;
  GuideUIMaskCircle* GoCircle = nullptr;
  sl::GameObject* HyalineCircle = nullptr;
  sl::GameObject* Mask = nullptr;
  sl::Text* Message = nullptr;
  sl::GameObject* messageBg_ = nullptr;
  sl::GameObject* ImgRect = nullptr;
  sl::GameObject* effgo = nullptr;
  sl::GameObject* root_ = nullptr;

  std::optional<GuidePrototype> currentGuide;
  sl::WeakRef<GuideTarget> targetComponent;
  sl::WeakRef<sl::RectTransform> target;
  std::vector<sl::WeakRef<GuideTarget>> guideTargets_;
  std::array<float, 3> MessageBgPositon{0.f, 0.f, 0.f};
  std::array<float, 2> MessageBgSize{0.f, 0.f};
  int serialId_ = 0;
  bool shown_ = false;
};

}  // namespace game
