/*
 * Keeps the tutorial chain in order through two pieces of state: the recorded CurrentGuideId and
 * currentGuideUIId, the form now open or opening. ShowGuide checks a requested step against both
 * before it opens the form. CloseGuide, reached from the click hook or the step form, clears the
 * serial and closes the form. Closing must come before showing the next step, because ShowGuide
 * refuses while a serial is held.
 */
#include "game/guide/GuideModule.h"

#include <string>

#include "game/data/GuideRows.h"
#include "game/data/IdType.h"
#include "game/data/PlayerProfile.h"
#include "game/data/UserDataType.h"
#include "game/guide/GuideUI.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UIType.h"
#include "platform/core/Log.h"
#include "platform/framework/DataTable.h"
#include "platform/framework/DataTableManager.h"
#include "platform/uimanager/UIForm.h"
#include "platform/uimanager/UIManager.h"

namespace game {

// hooked_ keeps a module that was never loaded, or was already released, from clearing a hook it
// did not set.
GuideModule::~GuideModule() {
  if (hooked_) UIExtension::SetBeforeClick({});
}

void GuideModule::OnLoad() {
  // Looked up at each click, so a click after the module has gone does nothing.
  UIExtension::SetBeforeClick([] {
    auto* modules = MainGame::Module();
    if (GuideModule* guide = modules ? modules->GetModule<GuideModule>() : nullptr) guide->CloseGuide();
  });
  hooked_ = true;
}

void GuideModule::Release() {
  if (hooked_) UIExtension::SetBeforeClick({});
  hooked_ = false;
}

PlayerProfile* GuideModule::Profile() {
  auto* store = MainGame::GetSvrData();
  return store ? store->Get<PlayerProfile>(UserDataType::PlayerProfile) : nullptr;
}

const GuidePrototype* GuideModule::GetGuideRow(int id) {
  auto* tables = MainGame::DataTable();
  const auto* table = tables ? tables->GetDataTable<GuidePrototype>() : nullptr;
  return table ? table->GetDataRow(id) : nullptr;
}

const GuidePrototype* GuideModule::GetGuidePrototype() const {
  PlayerProfile* profile = Profile();
  if (!profile) return nullptr;
  return GetGuideRow(profile->GetIntValue(IdType::CurrentGuideId) + 1);
}

// A form that is still loading counts as present, so a second request cannot open another step
// over it.
void GuideModule::ForgetGoneForm(sl::UIManager& ui) {
  if (currentGuideUIId > 0 && !ui.HasUIForm(currentGuideUIId) && !ui.IsLoadingUIForm(currentGuideUIId)) {
    currentGuideUIId = 0;
  }
}

bool GuideModule::ShowGuide(int id) {
  PlayerProfile* profile = Profile();
  if (!profile) return false;
  int current = profile->GetIntValue(IdType::CurrentGuideId);
  // From a fresh record only step 1 may start. Later the row last closed names its successor: if
  // row 3 has NextId 5, step 5 passes and step 4 is refused.
  if (current == 0) {
    if (id != 1) return false;
  } else {
    const GuidePrototype* last = GetGuideRow(current);
    if (!last || last->NextId != id) return false;
  }
  const GuidePrototype* row = GetGuideRow(id);
  if (!row) {
    sl::Log::Error("没有找到ID:" + std::to_string(id) + "的引导信息");
    return false;
  }
  sl::UIManager* ui = MainGame::UI();
  if (!ui) return false;
  ForgetGoneForm(*ui);
  if (currentGuideUIId != 0) return false;
  auto serial = UIExtension::OpenUIForm(*ui, UIType::GuideUI, *row);
  if (!serial) return false;
  currentGuideUIId = *serial;
  return true;
}

// Tests the row that follows the last closed step. ConditionList holds an attribute and its
// minimum: with a minimum of 5, a value of 5 passes and 4 does not. A missing record, row or
// condition counts as met, so it never holds a step open.
bool GuideModule::checkedCodition() const {
  PlayerProfile* profile = Profile();
  if (!profile) return true;
  const GuidePrototype* last = GetGuideRow(profile->GetIntValue(IdType::CurrentGuideId));
  if (!last) return true;
  const GuidePrototype* next = GetGuideRow(last->NextId);
  if (!next || next->Condition == "0" || !next->HasCondition()) return true;
  return profile->GetIntValue(static_cast<IdType>(next->ConditionList[0])) >= next->ConditionList[1];
}

void GuideModule::CloseGuide() {
  if (currentGuideUIId > 0 && !checkedCodition()) return;
  // A step waiting under a pop-up or another screen is not what the player
  // tapped: the tap is that form's, and the step shows once it is closed.
  if (currentGuideUIId > 0) {
    sl::UIManager* ui = MainGame::UI();
    sl::UIForm* form = ui ? ui->GetUIForm(currentGuideUIId) : nullptr;
    auto* step = form ? form->LogicAs<GuideUI>() : nullptr;
    if (step && step->CoveredByForm()) return;
  }
  // The serial is cleared before the form closes, so code that runs during the close already finds
  // no step on screen.
  int serial = currentGuideUIId;
  currentGuideUIId = 0;
  if (serial > 0) {
    if (sl::UIManager* ui = MainGame::UI()) {
      if (ui->HasUIForm(serial) || ui->IsLoadingUIForm(serial)) ui->CloseUIForm(serial);
    }
  }
}

// The comparison keeps a late report from an older form from clearing the serial of a newer step.
void GuideModule::OnGuideUIClosed(int serialId) {
  if (serialId != 0 && serialId == currentGuideUIId) currentGuideUIId = 0;
}

}  // namespace game
