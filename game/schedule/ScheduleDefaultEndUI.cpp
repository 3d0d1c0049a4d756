/*
 * Shows an effect first and, after a delay, a panel with two ways out. Both buttons close this
 * form; they differ in whether the play form underneath goes too. The opening_ counter, raised on
 * each open and close, ties the delayed switch to the opening that started it.
 */
#include "game/schedule/ScheduleDefaultEndUI.h"

#include "game/schedule/ScheduleFormKit.h"
#include "game/schedule/ScheduleModule.h"
#include "game/shell/MainGame.h"
#include "game/shell/TaskComponent.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UIType.h"
#include "platform/scene/GameObject.h"
#include "platform/uimanager/UIManager.h"

namespace game {

using namespace schedulekit;

namespace {
constexpr const char* kForm = "ScheduleDefaultEndUI";

void ClosePlayForm() {
  if (auto* ui = MainGame::UI()) UIExtension::CloseUIForm(*ui, UIType::SchedulePlayUIPanel);
}
}  // namespace

void ScheduleDefaultEndUI::OnInit(const std::any& userData) {
  UGUIForm::OnInit(userData);
  sl::GameObject& root = Owner();
  closeBtn = Child(root, "panel/closeBtn", kForm);
  returnBtn = Child(root, "panel/returnBtn", kForm);
  effGo = Child(root, "effGo", kForm);
  panel = Child(root, "panel", kForm);
  if (returnBtn) UIExtension::AddClick(*returnBtn, [this] { returnBtn_OnClick(); });
  if (closeBtn) UIExtension::AddClick(*closeBtn, [this] { closeBtn_OnClick(); });
  if (!root.Find("mask")) MakeMask(root, {}, 125);
}

void ScheduleDefaultEndUI::OnOpen(const std::any& userData) {
  UGUIForm::OnOpen(userData);
  SetActive(effGo, true);
  SetActive(panel, false);
  // The delayed task keeps the number of its own opening. If the form opens as 1, closes (2) and
  // opens again (3), the first task still holds 1 and returns, so it cannot cut the new effect
  // short.
  const int opening = ++opening_;
  if (auto* tasks = MainGame::Task()) {
    sl::WeakRef<ScheduleDefaultEndUI> self(this);
    tasks->AddTimeTask(1.5f, [self, opening] {
      ScheduleDefaultEndUI* form = self.Get();
      if (!form || !form->Available() || form->opening_ != opening) return;
      SetActive(form->effGo, false);
      SetActive(form->panel, true);
    }, 1);
  }
}

void ScheduleDefaultEndUI::closeBtn_OnClick() {
  ClosePlayForm();
  Close(true);
}

void ScheduleDefaultEndUI::returnBtn_OnClick() {
  ScheduleModule* module = Module();
  // When the rollback succeeds the play form stays open to carry on from the choice. With no
  // module or a refused rollback there is nothing to return to, so it is closed as well.
  if (!module || !module->RollBackToLastOption()) ClosePlayForm();
  Close(true);
}

void ScheduleDefaultEndUI::OnClose(bool isShutdown, const std::any& userData) {
  ++opening_;
  SetActive(panel, false);
  SetActive(effGo, false);
  UGUIForm::OnClose(isShutdown, userData);
}

}  // namespace game
