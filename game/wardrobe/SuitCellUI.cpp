/*
 * Shows one suit's detail form and passes its level-up tap to SuitUIModule. OnInit finds the
 * widgets and modules once, OnOpen takes the suit type, and refreshData redraws the form from the
 * module and the saved level. The list gets its rows indirectly: refreshData fills a shared list
 * in LoopCellModule, and each SuitCellUICell reads its entry from there by index. Widgets missing
 * from the layout stay null, so they are checked before use.
 */
#include "game/wardrobe/SuitCellUI.h"

#include <vector>

#include "game/data/WardrobeRows.h"
#include "game/services/SuitCellUICellData.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/ui/UIEvents.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UIType.h"
#include "game/uikit/LoopCellModule.h"
#include "game/wardrobe/SuitText.h"
#include "game/wardrobe/SuitUIModule.h"
#include "game/wardrobe/WardrobeCellSource.h"
#include "platform/core/Log.h"
#include "platform/framework/EventPool.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/LoopScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {

void SuitCellUI::OnInit(const std::any& userData) {
  UGUIForm::OnInit(userData);
  if (ModuleComponent* modules = MainGame::Module()) {
    SuitUIModule_ = modules->GetModule<SuitUIModule>();
    LoopCellModule_ = modules->GetModule<LoopCellModule>();
  }
  auto text = [this](const char* name) -> sl::Text* {
    sl::GameObject* go = Owner().FindChildRecursive(name);
    return go ? go->GetComponent<sl::Text>() : nullptr;
  };
  Title = text("Title");
  Level = text("Level");
  Message = text("Message");
  Count = text("Count");
  if (auto* go = Owner().FindChildRecursive("SuitItemIcon")) SuitItemIcon = go->GetComponent<sl::Image>();
  if (auto* go = Owner().FindChildRecursive("DebrisSlider")) DebrisSlider = go->GetComponent<sl::Slider>();
  if (auto* go = Owner().FindChildRecursive("scrollRect")) scrollRect = go->GetComponent<sl::LoopScrollRect>();
  // A source already set on the scroll rect is kept; only a bare one gets the wardrobe cells.
  if (scrollRect && !scrollRect->CellSource()) scrollRect->SetCellSource(MakeWardrobeCellSource());
  MakeMask(Owner(), {}, 125);
  if (auto* go = Owner().FindChildRecursive("LevelUpBtn")) UIExtension::SetClick(*go, [this] { OnLevelUp(); });
  if (auto* go = Owner().FindChildRecursive("CloseBtn")) UIExtension::SetClick(*go, [this] { Close(); });
}

void SuitCellUI::OnOpen(const std::any& userData) {
  UGUIForm::OnOpen(userData);
  // The pointer form of any_cast gives null on a wrong type instead of throwing. It matches int
  // exactly, so another integer type also lands in the error branch, and the form keeps the suit
  // it held before, or suit 1 the first time.
  if (const int* t = std::any_cast<int>(&userData)) {
    type = *t;
  } else {
    sl::Log::Error("SuitCellUI: opened without a suit type; suit " + std::to_string(type) + " is shown.");
  }
  refreshData();
}

void SuitCellUI::OnClose(bool isShutdown, const std::any& userData) {
  // SuitUI redraws its cards on this event; a shutdown sends none.
  if (!isShutdown) {
    if (sl::EventPool* pool = MainGame::Event()) {
      pool->Fire(std::make_shared<UiRefreshDataEventArgs>(UIType::SuitUI, std::vector<std::any>{}));
    }
  }
  if (scrollRect) scrollRect->ClearCells();
  UGUIForm::OnClose(isShutdown, userData);
}

void SuitCellUI::OnLevelUp() {
  if (!SuitUIModule_) return;
  // The other results leave level and fragments as they were, so there is nothing to redraw.
  if (SuitUIModule_->SuitLevelUp(type) == SuitLevelUpResult::LevelledUp) refreshData();
}

void SuitCellUI::refreshData() {
  SuitUIModule* suits = SuitUIModule_;
  if (!suits) {
    sl::Log::Error("SuitCellUI: there is no suit module; the suit is not shown.");
    return;
  }
  // Two different levels are looked up here. At level 2, with icon "0" on levels 3 and 4 and a
  // real icon on level 5, unlock is the level 5 row, while next is the text of level 3. The
  // message and icon show level 5; the bar counts toward level 3.
  const SuitPrototype* unlock = suits->GetNextSuitItemDataByType(type, -1);
  const int level = suitui::CurrentLevel(type);
  const std::string next = suits->GetSuitItemMessageByType(type, level + 1);
  if (Title) Title->SetText(suits->GetSuitNameByType(type));
  if (Level) Level->SetText("等级" + std::to_string(level));
  suitui::ShowProgress(DebrisSlider, Count, suitui::ProgressOf(*suits, type, !next.empty()));
  if (unlock) {
    // What the unlocking level brings, not the very next level's text.
    if (Message) Message->SetText("升至等级" + std::to_string(unlock->Level) + "可解锁：" + unlock->Describe);
    suitui::LoadSuitIcon(SuitItemIcon, unlock->Icon, LifeToken());
  } else {
    if (Message) Message->SetText("");
    suitui::LoadSuitIcon(SuitItemIcon, suits->GetSuitIconByType(type, true), LifeToken());
  }
  const int levels = suits->GetSuitLevelCountByType(type);
  if (LoopCellModule_) {
    // The shared list must be complete before RefillCells below, because the cells read it by
    // index as they appear. Clearing it first drops the rows of the suit shown before.
    LoopCellModule_->ClearSuitCellUICellDataList();
    for (int l = 1; l <= levels; ++l) {
      const SuitPrototype* row = suits->GetSuitItemDataByType(type, l);
      if (!row) continue;
      auto data = std::make_shared<SuitCellUICellData>();
      data->Level = row->Level;
      data->Message = row->Describe;
      data->Data = row->Data;
      data->IconPath = row->IconMini;
      data->type = type;
      LoopCellModule_->AddSuitCellUICellData(std::move(data));
    }
  }
  if (scrollRect) {
    scrollRect->ClearCells();
    scrollRect->SetTotalCount(levels);
    scrollRect->RefillCells(0);
  }
}

std::string SuitCellUI::TextOf(const char* field) const {
  const sl::Text* t = nullptr;
  std::string f = field;
  if (f == "Title") t = Title;
  if (f == "Level") t = Level;
  if (f == "Message") t = Message;
  if (f == "Count") t = Count;
  return t ? t->GetText() : std::string();
}

}  // namespace game
