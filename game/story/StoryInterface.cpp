/*
 * Runs the story map screen: a panel of chapter tabs and one map object per chapter, of which the
 * chosen one is shown. The first OnOpen or RefreshData finds the layout's parts, indexes the map
 * coordinates by plot and builds the tabs. After that, RefreshData is the one path for switching
 * chapters: it updates the title, the tab states and the cover, then reuses the chapter's map or
 * builds it from the template. OnClose stops the maps' tasks but keeps the maps for the next
 * opening.
 */
#include "game/story/StoryInterface.h"

#include <algorithm>

#include "game/data/SharedRows.h"
#include "game/data/StoryRows.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/story/AVGProfile.h"
#include "game/story/AVGUIModule.h"
#include "game/story/BaseBodyCell.h"
#include "game/story/BaseSecCell.h"
#include "game/ui/UGUIForm.h"
#include "game/ui/UIExtension.h"
#include "platform/core/Log.h"
#include "platform/framework/DataTableManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"

namespace game {

namespace {

AVGUIModule* Story() {
  auto* modules = MainGame::IsBound() ? MainGame::Module() : nullptr;
  return modules ? modules->GetModule<AVGUIModule>() : nullptr;
}

constexpr int kStoryMapKind = 7001;

}  // namespace

void StoryInterface::OnOpen() {
  if (!isInit) {
    OnInit();
    isInit = true;
  }
  // Opens on the chapter shown last; before any choice that is the initial value of nowPlotId,
  // plot 2.
  RefreshData(nowPlotId);
}

void StoryInterface::OnInit() {
  sl::GameObject& root = Owner();
  if (auto* store = MainGame::IsBound() ? MainGame::GetSvrData() : nullptr) {
    AVGProfile_ = store->Get<AVGProfile>(UserDataType::AVGProfile);
  }
  AllBaseSecCell.clear();
  AllBaseBodyCell.clear();
  storyPlotsPosList.clear();
  ChangeSectionBtn = root.FindChildRecursive("ChangeSectionBtn");
  panel = root.FindChildRecursive("panel");
  SecBtnContent = root.FindChildRecursive("SecBtnContent");
  m_BaseSecCell = root.FindChildRecursive("BaseSecCell");
  BodyList = root.FindChildRecursive("BodyList");
  m_BaseBodyCell = root.FindChildRecursive("BaseBodyCell");
  Cover = root.FindChildRecursive("Cover");
  if (sl::GameObject* t = root.FindChildRecursive("ChapterTitle")) Title = t->GetComponent<sl::Text>();
  // The two templates stay in the layout only to be cloned, so they are hidden here and each clone
  // is switched on after it is made.
  if (m_BaseSecCell) m_BaseSecCell->SetActive(false);
  if (m_BaseBodyCell) m_BaseBodyCell->SetActive(false);
  if (ChangeSectionBtn) UIExtension::AddClick(*ChangeSectionBtn, [this] { SetPanelShown(!panelState); });
  if (panel) {
    SetPanelShown(false);
    sl::GameObject* mask = UGUIForm::MakeMask(*panel, [this] { SetPanelShown(false); }, 0);
    // The mask closes the panel when clicked. It has to come before the panel's other children, so
    // that it lies behind the tabs and does not take their clicks.
    if (mask) mask->SetAsFirstSibling();
  }
  initData();
}

void StoryInterface::initData() {
  // Rows in the table's own order; ids may have gaps.
  const auto* tables = MainGame::IsBound() ? MainGame::DataTable() : nullptr;
  const auto* table = tables ? tables->GetDataTable<CoordinatePrototype>() : nullptr;
  if (table) {
    for (const CoordinatePrototype* row : table->GetAllDataRows()) {
      // The first entry of typeList is the kind of row and the second the plot id, so a shorter
      // list cannot name a map and is passed over.
      if (row->typeList.size() < 2 || row->typeList[0] != kStoryMapKind) continue;
      if (storyPlotsPosList.count(row->typeList[1])) {
        sl::Log::Warning("StoryInterface: Coordinate row " + std::to_string(row->Id()) + " is a second map of plot " +
                         std::to_string(row->typeList[1]) + "; the first one counts.");
        continue;
      }
      storyPlotsPosList[row->typeList[1]] = row;
    }
  }
  AVGUIModule* story = Story();
  if (!story || !m_BaseSecCell || !SecBtnContent) {
    sl::Log::Error("StoryInterface: no story module or no tab template; the story map has no chapters.");
    return;
  }
  const auto& plots = story->GetAllPlotPrototype();
  // Counts the plots visited, the skipped one included. The second plot is handled with a at 2,
  // which gives chapter number 1 and y 0; the third has a at 3, number 2 and y -72.
  int a = 0;
  for (const auto& [plotId, row] : plots) {
    if (a++ == 0) continue;  // the prologue has no tab
    sl::GameObject* go = GetScene().Instantiate(m_BaseSecCell, SecBtnContent);
    if (!go) continue;
    go->SetActive(true);
    go->SetName("第" + std::to_string(a - 1) + "章");
    go->Transform().SetAnchoredPosition({0.f, -kTabHeight * static_cast<float>(a - 2)});
    BaseSecCell* tab = go->GetComponent<BaseSecCell>();
    if (!tab) tab = go->AddComponent<BaseSecCell>();
    // The tab's fields are filled in before its OnInit, which therefore finds them set.
    tab->PlotId = plotId;
    tab->BaseSecCellName = row ? row->Name : std::string();
    tab->storyInterface = this;
    tab->OnInit();
    AllBaseSecCell.push_back(tab);
  }
  if (SecBtnContent) {
    // The content is made as tall as its tabs together: five tabs of 72 give 360. The width stays
    // as laid out.
    SecBtnContent->Transform().SetSizeDelta(
        {SecBtnContent->Transform().SizeDelta().x, kTabHeight * static_cast<float>(AllBaseSecCell.size())});
  }
}

void StoryInterface::SetPanelShown(bool shown) {
  panelState = shown;
  if (panel) panel->SetActive(shown);
}

void StoryInterface::RefreshData(int plotId) {
  // A caller may choose a chapter before the form was ever opened, so the setup is also done here
  // if it is still due.
  if (!isInit) {
    OnInit();
    isInit = true;
  }
  nowPlotId = plotId;
  SetPanelShown(false);
  AVGUIModule* story = Story();
  const PlotConfigPrototype* plot = story ? story->GetPlotPrototype(plotId) : nullptr;
  if (Title) Title->SetText(plot ? plot->Name : std::string());
  const std::vector<int> unlocked = AVGProfile_ ? AVGProfile_->UnLockPlot : std::vector<int>{};
  // With no unlocked plot at all, the tabs keep their lock state and the cover is shown instead of
  // a map.
  if (!unlocked.empty()) {
    for (BaseSecCell* tab : AllBaseSecCell) {
      tab->SetLocked(std::find(unlocked.begin(), unlocked.end(), tab->PlotId) == unlocked.end());
    }
  }
  for (BaseSecCell* tab : AllBaseSecCell) tab->SetChosen(tab->PlotId == plotId);
  if (unlocked.empty()) {
    if (Cover) Cover->SetActive(true);
    return;
  }
  if (Cover) Cover->SetActive(false);
  auto it = AllBaseBodyCell.find(plotId);
  if (it != AllBaseBodyCell.end()) {
    // Exactly one map stays active, which is what ShownMap depends on. The kept map is refreshed
    // because progress may have changed since it was last shown.
    for (auto& [id, map] : AllBaseBodyCell) map->Owner().SetActive(id == plotId);
    it->second->RefreshData();
    return;
  }
  if (!m_BaseBodyCell || !BodyList) {
    sl::Log::Error("StoryInterface: the layout has no chapter map template; plot " + std::to_string(plotId) +
                   " is not drawn.");
    return;
  }
  // The other maps are hidden before the new one is made, so that two chapters are never drawn
  // over each other.
  for (auto& [id, map] : AllBaseBodyCell) map->Owner().SetActive(false);
  sl::GameObject* go = GetScene().Instantiate(m_BaseBodyCell, BodyList);
  if (!go) return;
  go->SetActive(true);
  go->SetName("第" + std::to_string(plotId - 1) + "章");
  BaseBodyCell* map = go->GetComponent<BaseBodyCell>();
  if (!map) map = go->AddComponent<BaseBodyCell>();
  // The record, plot id and coordinates are handed over before OnInit, which runs last. A plot
  // without a coordinate row passes null.
  map->AVGProfile_ = AVGProfile_;
  map->plotId = plotId;
  auto row = storyPlotsPosList.find(plotId);
  map->coordinatePrototype = row == storyPlotsPosList.end() ? nullptr : row->second;
  map->OnInit();
  AllBaseBodyCell[plotId] = map;
}

BaseBodyCell* StoryInterface::ShownMap() const {
  for (const auto& [id, map] : AllBaseBodyCell) {
    if (map->Owner().ActiveSelf()) return map;
  }
  return nullptr;
}

bool StoryInterface::CoverShown() const { return Cover && Cover->ActiveSelf(); }

// Every map built so far is told to stop, not just the visible one. The next OnOpen goes through
// RefreshData again.
void StoryInterface::OnClose() {
  for (auto& [id, map] : AllBaseBodyCell) map->CancelSecCellTask();
}

}  // namespace game
