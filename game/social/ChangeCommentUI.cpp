/*
 * Builds a record for each label row, keeps the selection within its rules and stores it in the
 * player record. OnInit looks up the table, the player record and the list; OnOpen makes fresh
 * records, carries the stored and the earlier selection over to them and fills the list. From then
 * on each accepted tap comes back through refreshCellData. The selection lives in LoopCellModule,
 * where the cells change it and this form reads it.
 */
#include "game/social/ChangeCommentUI.h"

#include "game/data/IdType.h"
#include "game/data/PlayerAttributeEvents.h"
#include "game/data/PlayerProfile.h"
#include "game/data/SharedRows.h"
#include "game/data/UserDataType.h"
#include "game/player/PlayerModule.h"
#include "game/reddot/RedDotEvents.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/social/SocialCellSource.h"
#include "game/social/SocialUIKit.h"
#include "game/tools/TextCodec.h"
#include "game/tools/ToolsComponent.h"
#include "game/uikit/LoopCellModule.h"
#include "platform/core/Log.h"
#include "platform/framework/DataTable.h"
#include "platform/framework/DataTableManager.h"
#include "platform/framework/EventPool.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/LoopScrollRect.h"

namespace game {

namespace {

LoopCellModule* Cells() {
  ModuleComponent* modules = MainGame::Module();
  return modules ? modules->GetModule<LoopCellModule>() : nullptr;
}

// Takes the bound from the second entry, so {7, 500} gives 500. With fewer than two entries it
// returns false and leaves out as it was.
bool Bound(const std::vector<int>& cell, int& out) {
  if (cell.size() < 2) return false;
  out = cell[1];
  return true;
}

}  // namespace

std::string ChangeCommentUI::ConditionText(const ImpressionLablePrototype& row, ChangeCommentCellType type) {
  int low = 0, high = 0;
  const bool hasLow = Bound(row.xiaxianList, low);
  const bool hasHigh = Bound(row.shangxianList, high);
  auto missing = [&](const char* which) {
    sl::Log::Warning("ChangeCommentUI: impression label " + std::to_string(row.Id()) + " has no " + which +
                     " bound; its condition is not shown.");
    return std::string();
  };
  switch (type) {
    case ChangeCommentCellType::Popularity: {
      if (!hasLow) return missing("lower");
      ToolsComponent* tools = MainGame::Tools();
      return "点赞数达到" + (tools ? tools->ChangeIntToString(static_cast<float>(low), 0) : std::to_string(low));
    }
    case ChangeCommentCellType::PublicPraise:
      if (!hasHigh) return missing("upper");
      // The sign of the upper bound picks the side of the condition. Bounds 50 and 100 give the
      // "higher than" text with 50; an upper bound of -50 gives the "lower than" text with -50,
      // and no lower bound is needed.
      if (high > 0) return hasLow ? "口碑高于" + std::to_string(low) : missing("lower");
      return "口碑低于" + std::to_string(high);
    case ChangeCommentCellType::SingingSkills: return hasLow ? "唱功达到" + std::to_string(low) : missing("lower");
    case ChangeCommentCellType::ActingSkills: return hasLow ? "演技达到" + std::to_string(low) : missing("lower");
    case ChangeCommentCellType::Eloquence: return hasLow ? "口才达到" + std::to_string(low) : missing("lower");
    case ChangeCommentCellType::Network: return hasLow ? "人脉达到" + std::to_string(low) : missing("lower");
    // A label of no kind has no condition, so its text is empty without a warning.
    case ChangeCommentCellType::none: return {};
  }
  return {};
}

// Sets isClick of each label afresh, so no earlier state has to be undone. Example with labels 4
// (kind 1) and 9 (kind 2) selected: 4 and 9 become Click, another label of kind 1 becomes Lock,
// and a label of kind 3 becomes UnClick. The isLock flag plays no part here; the cell applies it
// when drawing.
void ChangeCommentUI::ApplyStates(const std::vector<std::shared_ptr<ChangeCommentCellData>>& labels,
                                  const std::vector<std::shared_ptr<ChangeCommentCellData>>& selection) {
  const size_t k = selection.size();
  for (const auto& label : labels) {
    if (!label) continue;
    // With the selection full, a label outside it is locked whatever its kind, so only deselecting
    // is left.
    if (k >= kMaxLabels) {
      bool chosen = false;
      for (const auto& s : selection) chosen = chosen || (s && s->id == label->id);
      label->isClick = chosen ? ChangeCommentClickState::Click : ChangeCommentClickState::Lock;
      continue;
    }
    label->isClick = ChangeCommentClickState::UnClick;
    for (const auto& s : selection) {
      if (!s) continue;
      if (s->id == label->id) {
        label->isClick = ChangeCommentClickState::Click;
        break;
      }
      // The id test comes first, since a selected label also matches its own kind and would
      // otherwise lock itself.
      if (s->type == label->type) {
        label->isClick = ChangeCommentClickState::Lock;
        break;
      }
    }
  }
}

void ChangeCommentUI::OnInit(const std::any& userData) {
  UGUIForm::OnInit(userData);
  if (sl::DataTableManager* tables = MainGame::DataTable()) {
    impressionLablePrototypes = tables->GetDataTable<ImpressionLablePrototype>();
  }
  if (GetSvrDataComponent* store = MainGame::GetSvrData()) {
    PlayerProfile_ = store->Get<PlayerProfile>(UserDataType::PlayerProfile);
  }
  if (ModuleComponent* modules = MainGame::Module()) playerModule = modules->GetModule<PlayerModule>();
  if (sl::GameObject* go = social::Child(Owner(), "scrollRect")) scrollRect = go->GetComponent<sl::LoopScrollRect>();
  if (!scrollRect) sl::Log::Error("ChangeCommentUI: the layout has no list scrollRect.");
  // A source that is already set is kept.
  if (scrollRect && !scrollRect->CellSource()) scrollRect->SetCellSource(MakeSocialCellSource());
  MakeMask(Owner(), [this] { Close(); }, 0);
}

void ChangeCommentUI::OnOpen(const std::any& userData) {
  UGUIForm::OnOpen(userData);
  // Fired before the checks below, so the red dot is told to close even when no labels can be
  // shown.
  if (sl::EventPool* pool = MainGame::Event()) pool->Fire(std::make_shared<RedDotCloseEventArgs>(kTitlesRedDot), this);
  LoopCellModule* cells = Cells();
  if (!cells || !PlayerProfile_) {
    sl::Log::Error("ChangeCommentUI: the list registry or the player record is missing; no labels are shown.");
    return;
  }
  const std::vector<int> stored = TextCodec::StringToList<int>(PlayerProfile_->GetStringValue(IdType::playerComment));
  // Each opening builds new records; those of the last opening must go first or the list would
  // hold both.
  cells->ClearChangeCommentCellDataList();
  const int rows = impressionLablePrototypes ? impressionLablePrototypes->Count() : 0;
  if (!impressionLablePrototypes) sl::Log::Error("ChangeCommentUI: the ImpressionLable table is not loaded.");
  int n = 0;
  // Rows are fetched by id, so this relies on the ids running from 1 to the row count.
  for (int id = 1; id <= rows; ++id) {
    const ImpressionLablePrototype* row = impressionLablePrototypes->GetDataRow(id);
    if (!row) {
      sl::Log::Warning("ChangeCommentUI: the ImpressionLable table has no row " + std::to_string(id) + "; it is skipped.");
      continue;
    }
    auto d = std::make_shared<ChangeCommentCellData>();
    d->id = id;
    d->message = row->message;
    d->jiangLi = row->unlockreward;
    if (row->unlockrewardList.empty()) {
      sl::Log::Warning("ChangeCommentUI: impression label " + std::to_string(id) + " has no reward; none is shown.");
    }
    // Without the player module, no label can be shown to be unlocked, so those with a kind count
    // as locked.
    d->isLock = !(playerModule && playerModule->GetTitleIsUnLock(id));
    // The column value is the enum value: 3 gives SingingSkills, while 0 or 7 falls outside the
    // range and gives none.
    d->type = row->qujian >= 1 && row->qujian <= 6 ? static_cast<ChangeCommentCellType>(row->qujian)
                                                   : ChangeCommentCellType::none;
    if (d->type == ChangeCommentCellType::none) d->isLock = false;
    d->tiaoJian = ConditionText(*row, d->type);
    // The record keeps a plain pointer to this form, so it must not be tapped once the form is
    // gone.
    d->clickAction = [this] { refreshCellData(); };
    // A leading -1 is the mark refreshCellData stores for an empty selection, not a label id.
    if (!stored.empty() && stored.front() != -1) {
      for (int s : stored) {
        if (s != id) continue;
        // A stored label that is locked now (a record from elsewhere) is not chosen.
        if (d->isLock) continue;
        cells->AddClickCellList(d);
        d->isClick = ChangeCommentClickState::Click;
      }
    }
    cells->AddChangeCommentCellData(d);
    ++n;
  }
  // The selection may hold the records of an earlier opening: it is pointed
  // at this opening's records, in its order, and ids the table no longer has
  // (or labels locked now) are dropped.
  std::vector<std::shared_ptr<ChangeCommentCellData>> kept;
  for (int i = 0; i < static_cast<int>(cells->ClickCellListCount()); ++i) {
    auto e = cells->GetClickCellList(i);
    for (const auto& l : cells->ChangeCommentCellDataList()) {
      if (e && l && l->id == e->id && !l->isLock) {
        l->isClick = ChangeCommentClickState::Click;
        kept.push_back(l);
      }
    }
  }
  // Emptied only now, because the loop above still reads the old selection from it.
  cells->ClearClickCellList();
  for (auto& k : kept) cells->AddClickCellList(k);
  if (scrollRect) {
    scrollRect->ClearCells();
    scrollRect->SetTotalCount(n);
    scrollRect->RefillCells(0);
  }
  // Runs without any tap, so the kind and count rules apply to the first view, and ids dropped
  // above also leave the stored value.
  refreshCellData();
  if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1.0f);
}

// Brings the label states, the stored ids and the visible cells into line with the click list. It
// works on a copy of that list, and the states are set before RefreshCells so that the redraw can
// show them.
void ChangeCommentUI::refreshCellData() {
  LoopCellModule* cells = Cells();
  if (!cells || !PlayerProfile_) return;
  std::vector<std::shared_ptr<ChangeCommentCellData>> selection;
  for (int i = 0; i < static_cast<int>(cells->ClickCellListCount()); ++i) selection.push_back(cells->GetClickCellList(i));
  ApplyStates(cells->ChangeCommentCellDataList(), selection);
  std::vector<int> ids;
  for (const auto& s : selection) {
    if (s) ids.push_back(s->id);
  }
  // An empty selection is stored as -1: picking 4 and then 9 stores those two ids, and deselecting
  // both stores -1.
  if (ids.empty()) ids.push_back(-1);
  PlayerProfile_->ChangeStringValue(IdType::playerComment, TextCodec::ListToString(ids), true, false);
  if (scrollRect) scrollRect->RefreshCells();
}

void ChangeCommentUI::OnClose(bool isShutdown, const std::any& userData) {
  UGUIForm::OnClose(isShutdown, userData);
  // Goes out on each close, whether or not the selection changed.
  if (sl::EventPool* pool = MainGame::Event()) pool->Fire(std::make_shared<PlayerInfoRefreshDataEventArgs>(), this);
}

}  // namespace game
