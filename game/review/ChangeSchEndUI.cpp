/*
 * Lets the player confirm a new final ending for a schedule and pays for it with stamina. Confirm
 * works in a fixed order: check the record, take the stamina, write the record, then call back to
 * the opener so that it redraws. After success a message replaces the question and a timed task
 * closes the form; OnClose removes that task if it is still waiting.
 */
#include "game/review/ChangeSchEndUI.h"

#include <algorithm>

#include "game/review/ReviewModules.h"
#include "game/schedule/ScheduleProfile.h"
#include "game/shell/MainGame.h"
#include "game/shell/TaskComponent.h"
#include "game/tools/StaminaManager.h"
#include "game/ui/DialogParams.h"
#include "game/ui/UIExtension.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/WeakRef.h"
#include "platform/uimanager/UIManager.h"

namespace game {

namespace {
void OneButtonDialog(const std::string& message) {
  auto* ui = MainGame::IsBound() ? MainGame::UI() : nullptr;
  if (!ui) return;
  DialogParams d;
  d.Mode = 1;
  d.Title = "提示";
  d.Message = message;
  d.ConfirmText = "确定";
  UIExtension::OpenDialog(*ui, d);
}
}  // namespace

// Both tests are needed: an ending in the reached list is still refused when the schedule has no
// finished entry. For a finished schedule with reached endings 3 and 5, ending 5 passes and 4 does
// not.
bool ChangeSchEndUI::MayBecomeFinal(const ScheduleProfile& record, int scheduleId, int pointId) {
  if (!record.finshSchedule.Find(scheduleId)) return false;
  const std::vector<int>* ends = record.scheduleFinshEnd.Find(scheduleId);
  return ends && std::find(ends->begin(), ends->end(), pointId) != ends->end();
}

void ChangeSchEndUI::OnInit(const std::any& userData) {
  UGUIForm::OnInit(userData);
  sl::GameObject& root = Owner();
  if (const auto* d = std::any_cast<SecCell::ChangeSchEndData>(&userData)) data = *d;
  scheduleProfile = ReviewModules::ScheduleRecord();
  CloseBtn = root.FindChildRecursive("CloseBtn");
  NoBtn = root.FindChildRecursive("NoBtn");
  YesBtn = root.FindChildRecursive("YesBtn");
  Bg = root.FindChildRecursive("Bg");
  Message = root.FindChildRecursive("Message");
  // The mask is added when the layout has none. As first sibling it lies behind the other
  // children, so the buttons still get their clicks.
  if (!root.Find("mask")) {
    sl::GameObject* mask = MakeMask(root, [this] { CloseAndRedraw(); }, 0);
    if (mask) mask->SetAsFirstSibling();
  }
  if (CloseBtn) UIExtension::AddClick(*CloseBtn, [this] { Close(); });
  if (NoBtn) UIExtension::AddClick(*NoBtn, [this] { Close(); });
  if (YesBtn) UIExtension::AddClick(*YesBtn, [this] { Confirm(); });
}

void ChangeSchEndUI::OnOpen(const std::any& userData) {
  UGUIForm::OnOpen(userData);
  if (const auto* d = std::any_cast<SecCell::ChangeSchEndData>(&userData)) {
    data = *d;
  } else {
    sl::Log::Error("ChangeSchEndUI: opened without an ending to change; nothing will change.");
    // Clears what an earlier opening left, so that its ending cannot be confirmed by mistake.
    data = {};
  }
  // Tries again in case the record was not there yet when the form was initialised.
  if (!scheduleProfile) scheduleProfile = ReviewModules::ScheduleRecord();
  // Confirm leaves these two the other way round, so a form opened again must be set back to the
  // question.
  if (Bg) Bg->SetActive(true);
  if (Message) Message->SetActive(false);
}

void ChangeSchEndUI::CloseAndRedraw() {
  // Copied out first, so the call after Close does not depend on the form's own data.
  auto redraw = data.refreshEndChoose;
  Close();
  if (redraw) redraw();
}

void ChangeSchEndUI::Confirm() {
  if (!scheduleProfile || !MayBecomeFinal(*scheduleProfile, data.SchId, data.PointId)) {
    // Checked before any stamina is spent: an unfinished schedule or an
    // ending never reached must not become a final ending.
    sl::Log::Warning("ChangeSchEndUI: ending " + std::to_string(data.PointId) + " of schedule " +
                     std::to_string(data.SchId) + " was not reached in a finished run; it cannot become final.");
    Close();
    return;
  }
  StaminaManager* stamina = MainGame::IsBound() ? MainGame::Stamina() : nullptr;
  // A refused payment ends here, before the record or the mark has changed.
  if (!stamina || !stamina->ChangeStamina(-1)) {
    OneButtonDialog("体力不足，无法更新");
    Close();
    return;
  }
  if (sl::GameObject* mark = data.ChooseFinalEnd.Get()) mark->SetActive(true);
  // Written before refreshEndChoose is called, since the redraw reads the final ending from this
  // record.
  scheduleProfile->AddFinshSchedule(data.SchId, data.PointId);
  if (Bg) Bg->SetActive(false);
  if (Message) Message->SetActive(true);
  if (data.refreshEndChoose) data.refreshEndChoose();
  // MainGame is known to be bound here, as stamina would otherwise be null.
  if (auto* tasks = MainGame::Task()) {
    // A timer left from an earlier confirm would close the form too soon.
    if (!taskId.empty()) tasks->Delete(taskId);
    // The task may outlive the form, so it holds a weak reference and tests it when it fires.
    sl::WeakRef<ChangeSchEndUI> self(this);
    taskId = tasks->AddTimeTask(kAutoCloseSeconds, [self] {
      ChangeSchEndUI* form = self.Get();
      if (!form || !form->Available()) return;
      // Cleared before Close, so that OnClose does not try to delete the task that is running.
      form->taskId.clear();
      form->Close();
    }, 1);
  }
}

void ChangeSchEndUI::OnClose(bool isShutdown, const std::any& userData) {
  UGUIForm::OnClose(isShutdown, userData);
  if (!taskId.empty()) {
    if (auto* tasks = MainGame::IsBound() ? MainGame::Task() : nullptr) tasks->Delete(taskId);
    taskId.clear();
  }
}

}  // namespace game
