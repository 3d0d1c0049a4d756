/*
 * Shows the player's popularity level and lets the button raise it. OnResume makes sure the
 * widgets are bound, then RefreshData copies the record and the level's row into them and rebuilds
 * the ladder when the level differs from the one last built. The ladder's entries sit in one
 * static list that RebuildLadder fills and the cells read by index. A successful click refreshes
 * the page before it announces the change and opens the notice.
 */
#include "game/popularity/RenQiInterface.h"

#include <memory>

#include "game/data/PlayerAttributeEvents.h"
#include "game/data/PlayerProfile.h"
#include "game/data/SharedRows.h"
#include "game/data/UserDataType.h"
#include "game/economy/RenQiModule.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UIType.h"
#include "platform/core/Log.h"
#include "platform/framework/DataTableManager.h"
#include "platform/framework/EventPool.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/LoopScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/uimanager/UIManager.h"

namespace game {

namespace {

PlayerProfile* Profile() {
  auto* store = MainGame::GetSvrData();
  return store ? store->Get<PlayerProfile>(UserDataType::PlayerProfile) : nullptr;
}

RenQiModule* Module() {
  auto* modules = MainGame::Module();
  return modules ? modules->GetModule<RenQiModule>() : nullptr;
}

const sl::DataTable<RenQiDengJiPrototype>* Table() {
  auto* tables = MainGame::DataTable();
  return tables ? tables->GetDataTable<RenQiDengJiPrototype>() : nullptr;
}

template <class T>
T* Widget(const sl::GameObject& root, const char* name) {
  sl::GameObject* go = root.FindChildRecursive(name);
  return go ? go->GetComponent<T>() : nullptr;
}

}  // namespace

// One list shared by all pages: a rebuild clears it, so a reference to an entry must not be kept
// across one.
std::vector<RenQiTreeCellData>& RenQiInterface::RenQiTreeCellDatas() {
  static std::vector<RenQiTreeCellData> datas;
  return datas;
}

// Scrolled width before the level's cell, over the width that can scroll. Level 3 of 10 gives 392
// / (1960 - 552), about 0.28. From the third-last level on the answer is 1, since the last three
// cells, 196 + 196 + 160, fill the view of 552 exactly.
float RenQiInterface::LadderPosition(int level, int count) {
  if (level - 1 >= count - 3) return 1.0f;
  const int cell = static_cast<int>(kCellWidth);
  const int shown = level * cell - cell;
  const int length = count * cell - static_cast<int>(kViewWidth);
  if (length <= 0) return 1.0f;
  return static_cast<float>(shown) / static_cast<float>(length);
}

void RenQiInterface::OnInit() {
  // A second run would add another click handler to the button, and one tap would then try two
  // level-ups.
  if (isInit) return;
  isInit = true;
  treeScrollRect = Widget<sl::LoopScrollRect>(Owner(), "treeScrollRect");
  expSlider = Widget<sl::Slider>(Owner(), "expSlider");
  allCount = Widget<sl::Text>(Owner(), "allCount");
  lowLine = Widget<sl::Text>(Owner(), "lowLine");
  upLine = Widget<sl::Text>(Owner(), "upLine");
  upBtn = Widget<sl::Button>(Owner(), "upBtn");
  if (sl::Button* button = upBtn.Get()) {
    UIExtension::AddClick(button->Owner(), [this] { OnUpBtnClick(); });
  } else {
    sl::Log::Warning("RenQiInterface: the page has no button \"upBtn\"; levels that wait for it cannot rise here.");
  }
  // Ladder levels start at 1, so 0 matches none of them and the first refresh builds the ladder.
  tmpPopularityLv = 0;
}

void RenQiInterface::OnResume() {
  OnInit();
  RefreshData();
}

void RenQiInterface::RefreshData() {
  PlayerProfile* profile = Profile();
  const auto* table = Table();
  if (!profile || !table) return;
  const int lv = profile->GetIntValue(IdType::PopularityLv);
  // Without a row for the level the page keeps what it showed before.
  prototype = table->GetDataRow(lv);
  if (!prototype) {
    sl::Log::Warning("RenQiInterface: there is no popularity row for level " + std::to_string(lv) + ".");
    return;
  }
  const int popularity = profile->GetIntValue(IdType::PopularityNum);
  if (auto* text = allCount.Get()) text->SetText(std::to_string(popularity));
  if (auto* text = lowLine.Get()) text->SetText(std::to_string(prototype->renqixiaxian));
  if (auto* text = upLine.Get()) text->SetText(std::to_string(prototype->renqishangxian));
  if (auto* slider = expSlider.Get()) {
    // Both bounds go in before the value, so the value is not set against the previous level's
    // range.
    slider->SetMinValue(static_cast<float>(prototype->renqixiaxian));
    slider->SetMaxValue(static_cast<float>(prototype->renqishangxian));
    slider->SetValue(static_cast<float>(popularity));
  }
  if (sl::Button* button = upBtn.Get()) {
    auto* trigger = button->Owner().GetComponent<sl::EventTrigger>();
    // 0 turns the button and its trigger off, 1 turns them on; another value leaves both as they
    // were.
    if (prototype->manual == 0 || prototype->manual == 1) {
      const bool on = prototype->manual == 1;
      if (trigger) trigger->SetEnabled(on);
      button->SetInteractable(on);
    }
  }
  const int count = table->Count();
  if (tmpPopularityLv != lv) {
    tmpPopularityLv = lv;
    RebuildLadder(count, lv);
  }
  // Set on every refresh and after a rebuild, because refilling starts the list from cell 0.
  if (auto* list = treeScrollRect.Get()) list->SetHorizontalNormalizedPosition(LadderPosition(lv, count));
}

// Assumes row ids run from 1 to count; an id without a row still gets an entry, with an empty
// name. With 10 rows and level 3 current, entry 3 ends in "|0|1" and entry 10 in "|1|0".
void RenQiInterface::RebuildLadder(int count, int current) {
  const auto* table = Table();
  auto& datas = RenQiTreeCellDatas();
  datas.clear();
  for (int id = 1; id <= count; ++id) {
    const RenQiDengJiPrototype* row = table ? table->GetDataRow(id) : nullptr;
    RenQiTreeCellData data;
    data.Id = id;
    data.Message = (row ? row->name : std::string()) + (id == count ? "|1" : "|0") + (id == current ? "|1" : "|0");
    datas.push_back(std::move(data));
  }
  if (auto* list = treeScrollRect.Get()) {
    // The cells read the shared list as they are filled, so this comes after the entries are
    // complete.
    list->ClearCells();
    list->SetTotalCount(count);
    list->RefillCells(0);
  }
}

void RenQiInterface::OnUpBtnClick() {
  RenQiModule* module = Module();
  PlayerProfile* profile = Profile();
  if (!module || !profile) return;
  // A refused attempt changes nothing on the page and opens no notice.
  if (!module->RenQiLevelUp(1)) return;
  RefreshData();
  // A chain that stopped at the next level waiting for the button keeps its marker.
  if (!module->LastAttemptRaisedMarker()) profile->ChangeIntValue(IdType::RenQiAuto, 0, true, false);
  if (auto* pool = MainGame::Event()) pool->Fire(std::make_shared<PlayerInfoRefreshDataEventArgs>(), this);
  // Read after the level-up, so the notice names the level reached. The name travels as a
  // std::string, a type RenQiLevelUpUI::OnOpen accepts.
  const RenQiDengJiPrototype* now = module->GetPopularityLvPrototype();
  if (sl::UIManager* ui = MainGame::UI()) {
    UIExtension::OpenUIForm(*ui, UIType::RenQiLevelUpUI, std::string(now ? now->name : std::string()));
  }
}

}  // namespace game
