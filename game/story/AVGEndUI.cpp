/*
 * Shows the result of a finished section, fills a star bar step by step, and only then reveals the
 * buttons. OnOpen reads the texts and the star count and sets the target; OnUpdate moves the bar
 * there and may open the star exchange. While the form is open, refresh events addressed to it go
 * to refstarnum, which sets the bar at once. The state they share is progress (the target),
 * curProgress (the bar's position) and isUpdate (whether filling is still going on).
 */
#include "game/story/AVGEndUI.h"

#include <algorithm>
#include <string>

#include "game/data/PlayerProfile.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/story/AVGUIModule.h"
#include "game/tools/ToolsComponent.h"
#include "game/ui/UIEvents.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UIType.h"
#include "platform/core/Log.h"
#include "platform/framework/EventPool.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/uimanager/UIManager.h"

namespace game {

namespace {

sl::Text* TextAt(sl::GameObject& root, const char* name) {
  sl::GameObject* go = root.FindChildRecursive(name);
  return go ? go->GetComponent<sl::Text>() : nullptr;
}

}  // namespace

void AVGEndUI::OnInit(const std::any& userData) {
  UGUIForm::OnInit(userData);
  sl::GameObject& root = Owner();
  title = TextAt(root, "title");
  award = TextAt(root, "award");
  slidertext = TextAt(root, "slidertext");
  if (sl::GameObject* s = root.FindChildRecursive("slider")) slider = s->GetComponent<sl::Slider>();
  returnBtn = root.FindChildRecursive("returnBtn");
  nextBtn = root.FindChildRecursive("nextBtn");
  if (returnBtn) UIExtension::AddClick(*returnBtn, [this] { Close(); });
  if (nextBtn) UIExtension::AddClick(*nextBtn, [this] { OnNext(); });
}

// The module pointer is copied before Close so that nothing is read from the form after it has
// been told to close. A press during the fade-out is ignored, so the next section is not started
// twice.
void AVGEndUI::OnNext() {
  if (!Available() || IsClosingByFade()) return;
  AVGUIModule* story = module;
  Close(true);
  // The engine stands at the following section: a progression run when that
  // is the story's own position.
  if (story) story->GoToAppointAVG(-1, -1, true);
}

void AVGEndUI::OnOpen(const std::any& userData) {
  UGUIForm::OnOpen(userData);
  MakePanelSafe(Owner().Transform());
  module = MainGame::Module() ? MainGame::Module()->GetModule<AVGUIModule>() : nullptr;
  auto* store = MainGame::GetSvrData();
  profile = store ? store->Get<PlayerProfile>(UserDataType::PlayerProfile) : nullptr;
  // OnClose drops this subscription again, so each opening adds exactly one handler.
  if (auto* pool = MainGame::Event()) {
    pool->Subscribe(UiRefreshDataEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) { refstarnum(e); });
  }
  // The ways on stay hidden until OnUpdate has finished the bar.
  if (returnBtn) returnBtn->SetActive(false);
  if (nextBtn) nextBtn->SetActive(false);
  if (title) title->SetText(module ? module->GetPlotSecName() : std::string());
  const int stars = profile ? profile->GetIntValue(IdType::StarNum) : 0;
  if (slider) slider->SetMaxValue(3.f);
  // curProgress is not reset here, so on a form that is shown again the bar starts from where it
  // last stood. If that is above the new target, OnUpdate snaps it down in one step.
  progress = static_cast<float>(stars);
  isUpdate = true;
  if (slidertext) slidertext->SetText("\"惊喜礼盒\"收集进度 " + std::to_string(stars) + "/3");
  if (award) award->SetText(module ? module->GetLastAwardStr() : std::string());
  // This must come last: the name and the award above belong to the section just finished, and the
  // engine moves on here.
  if (module) module->NextSec();
}

void AVGEndUI::OnUpdate(double elapseSeconds, double realElapseSeconds) {
  UGUIForm::OnUpdate(elapseSeconds, realElapseSeconds);
  if (!isUpdate) return;
  // The step is per call and not scaled by time, so the speed follows the update rate. From 0 to 3
  // stars takes about 30 updates at 0.1. The min below makes the bar land exactly on the target
  // despite rounding, which the comparison that ends the filling needs.
  const float step = progress >= 1.f ? 0.1f : 0.01f;
  if (curProgress < progress) {
    curProgress = std::min(progress, curProgress + step);
  } else if (curProgress > progress) {
    curProgress = progress;
  }
  if (slider) slider->SetValue(curProgress);
  if (curProgress < progress) return;
  // Clearing the flag makes everything below run once per opening, so the exchange panel is not
  // opened on every update.
  isUpdate = false;
  const int stars = profile ? profile->GetIntValue(IdType::StarNum) : 0;
  auto* tools = MainGame::Tools();
  const int exchanges = profile ? profile->GetIntValue(IdType::StarExchangetimes) : 0;
  // Needs at least 3 stars and a nonzero piece type for the number of exchanges already made;
  // otherwise just the buttons appear.
  if (stars > 2 && tools && tools->GetCurPieceType(exchanges) != 0) {
    if (auto* ui = MainGame::UI()) UIExtension::OpenUIForm(*ui, UIType::StarExchangePanel);
    sl::Log::Info("本节星星收集完成，恭喜获得服饰券");
  }
  if (returnBtn) returnBtn->SetActive(true);
  if (nextBtn) nextBtn->SetActive(true);
}

// Target and position are set together, so the bar jumps, say from 3 to 0, without an animation.
// If it was still filling, the next update finds both equal and goes straight on to the buttons.
void AVGEndUI::refstarnum(const sl::GameEventArgs& e) {
  const auto* refresh = dynamic_cast<const UiRefreshDataEventArgs*>(&e);
  if (!refresh || refresh->uiType != UIType::AVGEndUI) return;
  const int stars = profile ? profile->GetIntValue(IdType::StarNum) : 0;
  if (slider) slider->SetValue(static_cast<float>(stars));
  curProgress = progress = static_cast<float>(stars);
  if (slidertext) slidertext->SetText(std::to_string(stars) + "/3");
}

// The handler is removed before the refresh for the schedule panel is fired, so this form does not
// react to its own event.
void AVGEndUI::OnClose(bool isShutdown, const std::any& userData) {
  if (auto* pool = MainGame::Event()) {
    pool->UnsubscribeOwner(this);
    pool->Fire(std::make_shared<UiRefreshDataEventArgs>(UIType::ScheduleUIPanel, std::vector<std::any>{}), this);
  }
  UGUIForm::OnClose(isShutdown, userData);
}

}  // namespace game
