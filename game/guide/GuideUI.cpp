/*
 * Shows one tutorial step over the element it points at and records it when it closes. OnOpen
 * copies the row, finds the GuideTarget whose TargetId equals the row's id and lays out the
 * message; OnUpdate then hides or restores the visuals as the element goes out of reach or comes
 * back. Clicks are filtered by IsRaycastLocationValid and acted on in OnPointerClick, which works
 * through GuideModule. Progress moves in OnClose, not when the step opens, so the next step can be
 * requested only after this one has closed.
 */
#include "game/guide/GuideUI.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/data/IdType.h"
#include "game/data/PlayerProfile.h"
#include "game/data/UserDataType.h"
#include "game/guide/GuideModule.h"
#include "game/guide/GuideUIMask.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/ui/UIEvents.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UIGroups.h"
#include "game/ui/UIType.h"
#include "game/uikit/GuideTarget.h"
#include "platform/core/Log.h"
#include "platform/framework/EventPool.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"
#include "platform/uimanager/UIForm.h"
#include "platform/uimanager/UIFormLogic.h"
#include "platform/uimanager/UIGroup.h"
#include "platform/uimanager/UIManager.h"

namespace game {
namespace {

constexpr const char* kFormsRootName = "UI Form Instances";

void SetActive(sl::GameObject* go, bool active) {
  if (go) go->SetActive(active);
}

// Lays `area` over the screen rectangle `rect`.
void CoverRect(sl::GameObject& area, const sl::Rect& rect) {
  sl::RectTransform& rt = area.Transform();
  rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt.SetPivot({0.5f, 0.5f});
  // The size is set in local units, so the parent's scale is divided out: a width of 300 under a
  // scale of 1.5 becomes 200. A zero scale leaves the size as it is.
  sl::Vec2 scale{1.f, 1.f};
  if (sl::GameObject* parent = area.Parent()) scale = parent->Transform().WorldScale();
  rt.SetSize({scale.x != 0 ? rect.width / scale.x : rect.width, scale.y != 0 ? rect.height / scale.y : rect.height});
  // With the pivot in the middle, the world position is the centre of the area, which is why the
  // pivot is set first.
  rt.SetWorldPosition(rect.Center());
}

}  // namespace

GuideModule* GuideUI::Module() const {
  auto* modules = MainGame::Module();
  return modules ? modules->GetModule<GuideModule>() : nullptr;
}

PlayerProfile* GuideUI::Profile() const {
  auto* store = MainGame::GetSvrData();
  return store ? store->Get<PlayerProfile>(UserDataType::PlayerProfile) : nullptr;
}

void GuideUI::OnInit(const std::any& userData) {
  sl::GameObject& self = Owner();
  // The root under which step targets are searched. Without a UI manager it is looked up by name
  // among the persistent objects, and the last match is kept.
  if (sl::UIManager* ui = MainGame::UI()) root_ = ui->InstanceRoot();
  if (!root_) {
    for (sl::GameObject* o : GetScene().PersistentObjects()) {
      if (o->Name() == kFormsRootName) root_ = o;
    }
  }
  if (sl::GameObject* go = self.FindChildRecursive("GoRect")) GoRect = go->GetComponent<GuideUIMaskRect>();
  if (sl::GameObject* go = self.FindChildRecursive("GoCircle")) GoCircle = go->GetComponent<GuideUIMaskCircle>();
  HyalineCircle = self.FindChildRecursive("HyalineCircle");
  Mask = self.FindChildRecursive("Mask");
  ImgRect = self.FindChildRecursive("ImgRect");
  effgo = self.FindChildRecursive("effgo");
  // The text's parent is the message box; it is what gets moved, sized and hidden, with the text
  // inside it.
  if (sl::GameObject* go = self.FindChildRecursive("Message")) {
    Message = go->GetComponent<sl::Text>();
    messageBg_ = go->Parent();
  }
  if (!GoRect || !GoCircle || !HyalineCircle || !Mask || !Message) {
    sl::Log::Warning("GuideUI: the layout lacks one of GoRect, GoCircle, HyalineCircle, Mask, Message.");
  }
  // Bound once: a reused instance never runs an action twice.
  if (HyalineCircle) {
    UIExtension::AddClick(*HyalineCircle, [this] {
      GuideModule* guide = Module();
      if (guide && currentGuide) guide->ShowGuide(currentGuide->NextId);
    });
  }
  if (Mask) {
    UIExtension::AddClick(*Mask, [this] {
      if (GuideModule* guide = Module()) guide->CloseGuide();
    });
  }
  UGUIForm::OnInit(userData);
}

void GuideUI::HideAll() {
  // A reused instance must not show what the previous step left on.
  HideVisuals();
  SetActive(ImgRect, false);
  target = nullptr;
  targetComponent = nullptr;
}

// Unlike HideAll, keeps the target, so OnUpdate can bring the same step back later.
void GuideUI::HideVisuals() {
  shown_ = false;
  if (GoRect) GoRect->Owner().SetActive(false);
  if (GoCircle) GoCircle->Owner().SetActive(false);
  SetActive(HyalineCircle, false);
  SetActive(Mask, false);
  SetActive(messageBg_, false);
  SetActive(effgo, false);
}

// Needs currentGuide to be set. It starts from everything hidden, so each mask type only has to
// switch on its own parts.
void GuideUI::ShowStep(sl::RectTransform& t) {
  HideVisuals();
  SetActive(messageBg_, !currentGuide->Desc.empty());
  if (effgo) effgo->Transform().SetWorldPosition(t.WorldPosition());

  int maskType = currentGuide->MaskType;
  // Types 1 and 5 use GoRect, 2 and 3 use GoCircle, and 3 and 5 add the click area HyalineCircle.
  // Type 4 uses Mask alone, with no hole and no effect.
  switch (maskType) {
    case 1:
      if (GoRect) {
        GoRect->Owner().SetActive(true);
        GoRect->ShowGuide(&t);
      }
      break;
    case 2:
      if (GoCircle) {
        GoCircle->Owner().SetActive(true);
        GoCircle->ShowGuide(&t);
      }
      break;
    case 3:
      if (GoCircle) {
        GoCircle->Owner().SetActive(true);
        GoCircle->ShowGuide(&t);
      }
      SetActive(HyalineCircle, true);
      break;
    case 4:
      SetActive(Mask, true);
      break;
    case 5:
      if (GoRect) {
        GoRect->Owner().SetActive(true);
        GoRect->ShowGuide(&t);
      }
      SetActive(HyalineCircle, true);
      break;
    default:
      sl::Log::Warning("GuideUI: step " + std::to_string(currentGuide->Id()) + " has mask type " +
                       std::to_string(maskType) + "; no mask is shown.");
      break;
  }
  // The click area of types 3 and 5 lies over the element pointed at.
  if (HyalineCircle && (maskType == 3 || maskType == 5)) CoverRect(*HyalineCircle, t.WorldRect());
  SetActive(effgo, maskType != 4);
  // Set for an unknown mask type too; otherwise OnUpdate would call this again, and log the
  // warning, on every frame.
  shown_ = true;
}

void GuideUI::OnOpen(const std::any& userData) {
  HideAll();
  currentGuide.reset();
  // Kept for OnClose, where the module compares it with the serial it holds.
  serialId_ = GetUIForm() ? GetUIForm()->SerialId() : 0;
  // The row may arrive by value or by pointer. It is copied either way, so the step does not
  // depend on the sender's object. A null pointer or another type leaves currentGuide empty, which
  // is handled below.
  if (const auto* row = std::any_cast<GuidePrototype>(&userData)) {
    currentGuide = *row;
  } else if (const auto* ptr = std::any_cast<const GuidePrototype*>(&userData); ptr && *ptr) {
    currentGuide = **ptr;
  }

  // A step that cannot be shown asks to be closed at once; a step form the
  // module does not know of closes itself, so it never stays up unseen.
  auto abandon = [&](const std::string& error) {
    sl::Log::Error(error);
    // The base class gets its OnOpen on this path as well, before the close is asked for.
    UGUIForm::OnOpen(userData);
    GuideModule* guide = Module();
    if (guide && guide->CurrentGuideUIId() == serialId_ && serialId_ != 0) {
      guide->CloseGuide();
    } else {
      Close(true);
    }
  };
  if (!currentGuide) {
    abandon("GuideUI: opened without a tutorial step.");
    return;
  }

  guideTargets_.clear();
  if (root_) {
    for (GuideTarget* t : root_->GetComponentsInChildren<GuideTarget>(false)) guideTargets_.emplace_back(t);
  }
  if (guideTargets_.empty()) {
    abandon("没有找到挂载GuideTarget的物体！");
    return;
  }
  // The first match wins, so a second element with the same TargetId is ignored. A reference whose
  // object has gone yields null and is passed over.
  for (const auto& ref : guideTargets_) {
    GuideTarget* t = ref.Get();
    if (t && t->TargetId == currentGuide->Id()) {
      targetComponent = t;
      target = &t->Owner().Transform();
      break;
    }
  }
  sl::RectTransform* t = target.Get();
  if (!t) {
    abandon("没有找到TargetId=" + std::to_string(currentGuide->Id()) + "的物体！");
    return;
  }

  // Shown now, or as soon as nothing lies over its element (OnUpdate).
  if (StepVisible()) {
    ShowStep(*t);
  } else {
    sl::Log::Info("GuideUI: step " + std::to_string(currentGuide->Id()) + " waits until the form over it is closed.");
  }

  const auto& pos = currentGuide->PositionList;
  const auto& size = currentGuide->SizeList;
  // Missing numbers count as 0: a PositionList of just 120 places the box at (120, 0), and an
  // empty SizeList gives it no size.
  MessageBgPositon = {pos.size() > 0 ? pos[0] : 0.f, pos.size() > 1 ? pos[1] : 0.f, 0.f};
  MessageBgSize = {size.size() > 0 ? size[0] : 0.f, size.size() > 1 ? size[1] : 0.f};
  if (messageBg_) {
    messageBg_->Transform().SetLocalPosition({MessageBgPositon[0], MessageBgPositon[1]});
    messageBg_->Transform().SetSize({MessageBgSize[0], MessageBgSize[1]});
  }
  if (Message) Message->SetText(currentGuide->Desc);

  UGUIForm::OnOpen(userData);
}

void GuideUI::OnClose(bool isShutdown, const std::any& userData) {
  // A shutdown is not the player finishing the step: it shows again next run.
  if (currentGuide && !isShutdown) {
    if (PlayerProfile* profile = Profile()) {
      profile->ChangeIntValue(IdType::CurrentGuideId, currentGuide->Id(), true, true);
    } else {
      sl::Log::Warning("GuideUI: no player record; step " + std::to_string(currentGuide->Id()) + " is not recorded.");
    }
  }
  if (!isShutdown) {
    if (GuideModule* guide = Module()) guide->OnGuideUIClosed(serialId_);
  }
  // Comes after the record is written, since the row is still needed there; the form instance may
  // be used again for another step.
  HideAll();
  currentGuide.reset();
  guideTargets_.clear();
  UGUIForm::OnClose(isShutdown, userData);
}

// An inactive ancestor hides the element too, so the whole hierarchy is asked and not just the
// object itself.
bool GuideUI::TargetOnScreen() const {
  sl::RectTransform* t = target.Get();
  return t && !t->IsDestroyed() && t->Owner().ActiveInHierarchy();
}

// Finds the form that holds the target, then looks for a visible form above it. A pop-up can cover
// from its own group; any other form covers only within the holder's group. Without a target or UI
// manager nothing counts as covering.
bool GuideUI::CoveredByForm() const {
  sl::RectTransform* t = target.Get();
  sl::UIManager* ui = MainGame::UI();
  if (!t || !ui) return false;
  const std::vector<sl::UIForm*> forms = ui->GetAllLoadedUIForms();
  // The form that holds the target: the nearest ancestor that is a form's root.
  sl::UIForm* holder = nullptr;
  // Stays null when the target belongs to no loaded form, for example an object placed straight in
  // the scene.
  for (sl::GameObject* o = &t->Owner(); o && !holder; o = o->Parent()) {
    for (sl::UIForm* f : forms) {
      if (f->Handle() == o) {
        holder = f;
        break;
      }
    }
  }
  // Pairs compare by group depth first and by depth within the group only on a tie, so (2, 0) lies
  // above (1, 5).
  auto depth = [](const sl::UIForm& f) {
    const sl::UIGroup* g = f.GetUIGroup();
    return std::pair<int, int>{g ? g->Depth() : 0, f.DepthInUIGroup()};
  };
  for (sl::UIForm* f : forms) {
    // The step's own form is left out, or it could count as covering the element it points at.
    if (f == holder || f->Handle() == &Owner()) continue;
    const sl::UIGroup* group = f->GetUIGroup();
    if (!group) continue;
    const sl::UIFormLogic* logic = f->Logic();
    if (!logic || !logic->Visible()) continue;
    if (group->Name() == UIGroups::UIGROUP_POP) {
      // A target outside every form has no depth to compare with, so any visible pop-up covers it.
      if (!holder || depth(*f) > depth(*holder)) return true;
    } else if (holder && group == holder->GetUIGroup() && f->DepthInUIGroup() > holder->DepthInUIGroup()) {
      // A screen opened over the target's own (a gig started from the cell
      // the step before pointed at, say): its button is out of reach.
      return true;
    }
  }
  return false;
}

void GuideUI::OnUpdate(double elapseSeconds, double realElapseSeconds) {
  UGUIForm::OnUpdate(elapseSeconds, realElapseSeconds);
  if (!currentGuide || !target.Get()) return;
  // While the element pointed at is away (its form closed or hidden under
  // another), the screen is not kept dark and every click passes; the step
  // shows again where the element is when it comes back. A pop-up over the
  // element's form counts as the element being away.
  bool onScreen = StepVisible();
  // Acts only on a change, so the masks are not set up again on every frame while the step stays
  // shown.
  if (onScreen == shown_) return;
  if (onScreen) {
    ShowStep(*target.Get());
  } else {
    HideVisuals();
  }
}

// False lets the click through to what lies beneath. Types 3, 4 and 5 take every click; the other
// types take those outside the element, so a tap on the element itself reaches it.
bool GuideUI::IsRaycastLocationValid(sl::Vec2 screenPoint) const {
  sl::RectTransform* t = target.Get();
  if (!currentGuide || !StepVisible()) return false;
  int maskType = currentGuide->MaskType;
  if (maskType == 3 || maskType == 4 || maskType == 5) return true;
  return !t->Contains(screenPoint);
}

// Tests the condition of the row on screen, while the module's method of the same name starts from
// the last closed step. With a minimum of 5, a value of 5 passes. No condition or no player record
// counts as met.
bool GuideUI::checkedCodition() const {
  if (!currentGuide || !currentGuide->HasCondition()) return true;
  PlayerProfile* profile = Profile();
  if (!profile) return true;
  return profile->GetIntValue(static_cast<IdType>(currentGuide->ConditionList[0])) >= currentGuide->ConditionList[1];
}

void GuideUI::OnPointerClick(sl::PointerEventData&) {
  GuideModule* guide = Module();
  if (!guide || !currentGuide) return;
  // This is the row with id CurrentGuideId + 1. While ids run in sequence it is the step on screen
  // itself: with 3 recorded and step 4 open, row 4 decides what the tap does.
  const GuidePrototype* next = guide->GetGuidePrototype();
  if (!next) return;
  // Closing the step clears the row on screen; keep what comes after it.
  int nextId = currentGuide->NextId;
  switch (next->Type) {
    case 3:
      // The close must come first, as ShowGuide needs this step recorded and no form held. If
      // CloseGuide declines, the serial stays set and ShowGuide returns false.
      guide->CloseGuide();
      guide->ShowGuide(nextId);
      break;
    case 4:
      // Checked before closing, so a tap made too early leaves the step up. The step after it is
      // not opened from here.
      if (!checkedCodition()) break;
      guide->CloseGuide();
      if (nextId == 10) {
        if (sl::EventPool* pool = MainGame::Event()) {
          pool->Fire(std::make_shared<UiRefreshDataEventArgs>(UIType::MainUI, std::vector<std::any>{10}));
        }
      }
      break;
    // For other types a tap on the mask does nothing, and the step stays until something else
    // closes it.
    default:
      break;
  }
}

}  // namespace game
