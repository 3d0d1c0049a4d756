/*
 * Draws one row of the works list and, when unfolded, the ending tree of its schedule.
 * ScrollCellIndex copies the row's data into the cell, so ToggleTree has to write the fold flag
 * back to the shared list. A cell may serve several schedules in turn: it keeps the trees it has
 * built in treeList by schedule id and activates the current one. Unfold builds a missing tree or
 * refreshes the nodes of a kept one, and SetHeights then sizes the row. Final-ending nodes call
 * back into the cell, so that a changed choice updates its sibling nodes and the grade.
 */
#include "game/review/MagnumOpusCell.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/data/IdType.h"
#include "game/data/ScheduleRows.h"
#include "game/data/SharedRows.h"
#include "game/review/MagnumOpusInterface.h"
#include "game/review/ReviewCounts.h"
#include "game/review/ReviewModules.h"
#include "game/review/ReviewPointCell.h"
#include "game/schedule/ScheduleModule.h"
#include "game/schedule/ScheduleProfile.h"
#include "game/shell/AssetUtility.h"
#include "game/shell/MainGame.h"
#include "game/story/EndingTree.h"
#include "game/story/SecCell.h"
#include "game/tools/ToolsComponent.h"
#include "game/ui/UIExtension.h"
#include "platform/core/Log.h"
#include "platform/framework/ResourceManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/WeakRef.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LoopScrollRect.h"
#include "platform/ui/Text.h"

namespace game {

namespace {

void SetText(sl::Text* t, const std::string& s) {
  if (t) t->SetText(s);
}

// Drops the decimals from whole values: 85 gives "85" and 7.5 gives "7.5". Other values keep up to
// six significant digits.
std::string Number(float v) {
  char buf[32];
  if (std::floor(v) == v) {
    std::snprintf(buf, sizeof buf, "%.0f", v);
  } else {
    std::snprintf(buf, sizeof buf, "%g", v);
  }
  return buf;
}

}  // namespace

sl::GameObject* MagnumOpusCell::Child(const char* name) const { return Owner().FindChildRecursive(name); }

// Goes from the schedule to its final ending in the record, and from there to the ending's row,
// which holds the grade. A schedule without a final ending gives the dash silently; an ending
// without a row is logged, because record and tables then disagree.
std::string MagnumOpusCell::GradeOf(int scheduleId) {
  ScheduleProfile* record = ReviewModules::ScheduleRecord();
  ScheduleModule* schedules = ReviewModules::Schedules();
  const int* end = record ? record->finshSchedule.Find(scheduleId) : nullptr;
  if (!end) return "评分 -";
  const SchedulePointConfigPrototype* point = schedules ? schedules->GetSchedulePointConfig(*end) : nullptr;
  if (!point) {
    sl::Log::Error("MagnumOpusCell: the final ending " + std::to_string(*end) + " of schedule " +
                   std::to_string(scheduleId) + " has no SchedulePointConfig row; its grade is not shown.");
    return "评分 -";
  }
  return "评分" + Number(static_cast<float>(point->EndGrade));
}

void MagnumOpusCell::Init() {
  treeList.clear();
  scheduleProfile = ReviewModules::ScheduleRecord();
  auto text = [this](const char* name) -> sl::Text* {
    sl::GameObject* go = Child(name);
    return go ? go->GetComponent<sl::Text>() : nullptr;
  };
  Level = text("Level");
  TongGaoCellName = text("TongGaoCellName");
  starCount = text("starCount");
  grade = text("grade");
  treeBtn = Child("treeBtn");
  comment = Child("comment");
  m_SecCell = Child("m_SecCell");
  m_FinalEndCell = Child("m_FinalEndCell");
  m_ContentParent = Child("m_ContentParent");
  m_Content = Child("m_Content");
  reviewPointCell = Child("reviewPointCell");
  missing = Child("Missing");
  // These serve as templates and stay hidden; the copies are switched on when a tree is built.
  for (sl::GameObject* t : {m_SecCell, m_FinalEndCell, m_Content, reviewPointCell}) {
    if (t) t->SetActive(false);
  }
  treeBtnIcon = treeBtn ? treeBtn->Find("Image") : nullptr;
  if (treeBtn) {
    // Existing triggers go first, because two toggles on one click would cancel each other out.
    UIExtension::RemoveEventTrigger(*treeBtn);
    UIExtension::AddClick(*treeBtn, [this] { ToggleTree(); });
  }
  if (comment) {
    UIExtension::RemoveEventTrigger(*comment);
    UIExtension::AddClick(*comment, [] {});
  }
  isInit = true;
}

void MagnumOpusCell::ScrollCellIndex(int idx) {
  auto& rows = MagnumOpusInterface::magnumOpusCells();
  // An index outside the list leaves the cell as it was.
  if (idx < 0 || idx >= static_cast<int>(rows.size())) return;
  idx_ = idx;
  // This is a copy, so later changes to data do not reach the shared list by themselves.
  data = rows[static_cast<size_t>(idx)];
  ScheduleId = data.ScheduleId;
  Owner().SetName("Cell " + std::to_string(ScheduleId));
  // Height of the unfolded tree. Without a coordinate row it takes the same 120 that Unfold uses
  // when there is no tree.
  l = data.coordinatePrototype ? static_cast<float>(data.coordinatePrototype->Length) * MagnumOpusInterface::kLengthScale
                               : 120.f;
  // Has to run before the texts below are set, because it looks up the labels they go to.
  if (!isInit) Init();
  const ScheduleConfigPrototype* row = data.scheduleConfigPrototype;
  auto* tools = MainGame::IsBound() ? MainGame::Tools() : nullptr;
  SetText(Level, row && tools ? tools->GetIdtypeStr(static_cast<IdType>(row->Type)) : std::string());
  SetText(TongGaoCellName, row ? row->Name : "未知通告 " + std::to_string(ScheduleId));
  SetText(grade, GradeOf(ScheduleId));
  ScheduleModule* schedules = ReviewModules::Schedules();
  const std::vector<int> reached = schedules ? schedules->GetScheduleUnLockEndsById(ScheduleId) : std::vector<int>{};
  const std::vector<int> good = row ? row->GoodEndingList : std::vector<int>{};
  // The total comes from the schedule's own list of good endings, so a missing config row shows
  // 0/0.
  SetText(starCount, std::to_string(ReviewCounts::ReachedGood(good, reached)) + "/" + std::to_string(good.size()));
  if (data.isClick) {
    Unfold();
  } else {
    // Hides the trees of schedules this cell showed earlier as well, not just the current one.
    for (auto& [id, tree] : treeList) tree.tree->SetActive(false);
    if (m_ContentParent) m_ContentParent->SetActive(false);
    if (treeBtnIcon) treeBtnIcon->Transform().SetLocalRotation(0.f);
    SetHeights(0.f);
  }
}

// Sizes the content area and the whole row together, so they cannot drift apart. A tree 300 high
// makes the row 220 + 300 = 520; zero gives the folded row.
void MagnumOpusCell::SetHeights(float treeHeight) {
  if (m_ContentParent) m_ContentParent->Transform().SetSizeWithCurrentAnchors(sl::RectTransform::Axis::Vertical, treeHeight);
  const float h = kFoldedHeight + treeHeight;
  Owner().Transform().SetSizeWithCurrentAnchors(sl::RectTransform::Axis::Vertical, h);
  auto* layout = Owner().GetComponent<sl::LayoutElement>();
  if (!layout) layout = Owner().AddComponent<sl::LayoutElement>();
  layout->SetPreferredHeight(h);
}

// Null when this cell has not built that tree. The pointer stays valid while further trees are
// added, since a map does not move its entries.
const MagnumOpusCell::TreeData* MagnumOpusCell::Tree(int scheduleId) const {
  auto it = treeList.find(scheduleId);
  return it == treeList.end() ? nullptr : &it->second;
}

std::string MagnumOpusCell::GradeText() const { return grade ? grade->GetText() : std::string(); }
std::string MagnumOpusCell::StarText() const { return starCount ? starCount->GetText() : std::string(); }

void MagnumOpusCell::ToggleTree() {
  if (data.isClick) {
    Fold();
  } else {
    data.isClick = true;
    Unfold();
  }
  auto& rows = MagnumOpusInterface::magnumOpusCells();
  // The id is compared as well as the range, because the list may have been refilled since this
  // index was given; the flag must not land on another schedule's row.
  if (idx_ >= 0 && idx_ < static_cast<int>(rows.size()) && rows[static_cast<size_t>(idx_)].ScheduleId == ScheduleId) {
    rows[static_cast<size_t>(idx_)].isClick = data.isClick;
  }
  // The list measures its rows again.
  if (auto* list = Owner().Parent() ? Owner().Parent()->GetComponentInParent<sl::LoopScrollRect>() : nullptr) {
    // Comes after the flag is written back, so that a cell drawn again from the shared list finds
    // the new state.
    list->RefreshCells();
  }
}

void MagnumOpusCell::Fold() {
  if (treeBtnIcon) treeBtnIcon->Transform().SetLocalRotation(0.f);
  for (auto& [id, tree] : treeList) tree.tree->SetActive(false);
  if (m_ContentParent) m_ContentParent->SetActive(false);
  SetHeights(0.f);
  data.isClick = false;
}

void MagnumOpusCell::Unfold() {
  if (treeBtnIcon) treeBtnIcon->Transform().SetLocalRotation(180.f);
  // A reused cell can hold several trees under one parent, and they would overlap if more than the
  // current one were active.
  for (auto& [id, tree] : treeList) tree.tree->SetActive(id == ScheduleId);
  if (m_ContentParent) m_ContentParent->SetActive(true);
  // Hidden at first; BuildTree shows it again if the tree cannot be drawn.
  if (missing) missing->SetActive(false);
  auto built = treeList.find(ScheduleId);
  if (built == treeList.end()) {
    BuildTree();
  } else {
    // Shown again after a replay or an ending change: the nodes say what is
    // true now.
    for (SecCell* s : built->second.allSecCells) s->RefreshData();
    for (SecCell* s : built->second.finalEnds) s->RefreshData();
    for (ReviewPointCell* p : built->second.points) p->RefreshData();
  }
  data.isClick = true;
  // A failed build leaves no entry in treeList, and the row then gets 120 extra, 340 in total, in
  // place of the tree's height.
  SetHeights(treeList.count(ScheduleId) ? l : 120.f);
}

void MagnumOpusCell::BuildTree() {
  const CoordinatePrototype* row = data.coordinatePrototype;
  if (!row || !m_Content || !m_ContentParent) {
    sl::Log::Error("MagnumOpusCell: schedule " + std::to_string(ScheduleId) +
                   (row ? " has a tree row " + std::to_string(row->Id()) + " but the layout has no tree template"
                        : " has no works-tree Coordinate row (type 6001|" + std::to_string(ScheduleId) + ")") +
                   "; the tree is not drawn.");
    // Nothing has been stored in treeList at this point, so the next unfold tries the build again.
    if (missing) missing->SetActive(true);
    return;
  }
  sl::GameObject* tree = GetScene().Instantiate(m_Content, m_ContentParent);
  if (!tree) return;
  tree->SetName("Tree " + std::to_string(ScheduleId));
  tree->SetActive(true);
  // Uses the same l that Unfold passes to SetHeights, so the tree fits the space the row makes for
  // it.
  tree->Transform().SetSizeDelta({kTreeWidth, l});
  EndingTree::TreeKind kind;
  kind.firstId = ScheduleId;
  kind.sectionType = SecType::schedule;
  kind.mainPlot = false;
  kind.sectionPrefix = "通告小节";
  EndingTree::Nodes nodes = EndingTree::Build(*row, *tree, m_SecCell, reviewPointCell, kind);
  TreeData td;
  td.tree = tree;
  td.allSecCells = nodes.sections;
  td.points = nodes.points;
  // Under each reached-or-not final ending (an ending of a last section), a
  // node that makes it the schedule's final one.
  ScheduleModule* schedules = ReviewModules::Schedules();
  const ScheduleConfigPrototype* config = data.scheduleConfigPrototype;
  if (m_FinalEndCell && schedules && config) {
    for (ReviewPointCell* p : nodes.points) {
      // Choice nodes lead on to other nodes and get no final-ending node.
      if (p->bIsChoise) continue;
      for (int sec : config->SectionList) {
        const ScheduleChapConfigPrototype* chap = schedules->GetScheduleChapConfigByScheduleChapId(sec);
        // A section with no next section is a last one. If section 1 leads to 2 and 3, which lead
        // nowhere, section 1 is skipped and just the endings listed by 2 and 3 can qualify.
        if (!chap || !chap->NextSecList.empty()) continue;
        for (int end : p->pointId) {
          // An end node may belong to another section, so the ending must also be in this
          // section's own list.
          if (std::find(chap->endsIDList.begin(), chap->endsIDList.end(), end) == chap->endsIDList.end()) continue;
          sl::GameObject* go = GetScene().Instantiate(m_FinalEndCell, tree);
          if (!go) continue;
          go->SetName("最终结局" + std::to_string(end));
          sl::Vec2 at = p->Owner().Transform().AnchoredPosition();
          // Placed straight below its end node: one at (100, -200) gets its final-ending node at
          // (100, -262).
          go->Transform().SetAnchoredPosition({at.x, at.y - kFinalEndOffset});
          go->SetActive(true);
          SecCell* cell = go->GetComponent<SecCell>();
          if (!cell) cell = go->AddComponent<SecCell>();
          // The ids, the type and the callback are in place before OnInit runs, so it does not
          // start on an empty cell.
          cell->FirstId = ScheduleId;
          cell->SecondId = sec;
          cell->ThirdId = end;
          cell->type = SecType::scheduleFinalEnd;
          // The callback can be kept by a dialog after this cell is gone, hence the weak
          // reference. The schedule id is copied because the cell may show another schedule by the
          // time the call comes.
          sl::WeakRef<MagnumOpusCell> self(this);
          const int schedule = ScheduleId;
          cell->refreshEndChoose = [self, schedule] {
            if (MagnumOpusCell* c = self.Get()) c->RefreshFinalEnds(schedule);
          };
          cell->OnInit();
          td.finalEnds.push_back(cell);
        }
      }
    }
  }
  // Refreshing waits until the nodes exist and carry their ids, so what they show comes from the
  // present record.
  for (SecCell* s : td.allSecCells) s->RefreshData();
  for (SecCell* s : td.finalEnds) s->RefreshData();
  for (ReviewPointCell* p : td.points) p->RefreshData();
  // Stored before the picture is requested, so the tree counts as built whether or not the load
  // succeeds. The vectors hold plain pointers to components on objects in the scene.
  treeList[ScheduleId] = td;
  if (!row->path.empty()) {
    auto* resources = MainGame::IsBound() ? MainGame::Resource() : nullptr;
    // The load may finish after the tree has been destroyed, and the weak reference then turns the
    // callback into a no-op. A failed load is logged and leaves the tree without the new picture.
    sl::WeakRef<sl::GameObject> target(tree);
    if (resources) {
      resources->LoadAsset(
          AssetUtility::GetSpriteAsset(row->path), 100,
          {[target](const std::string& name, std::shared_ptr<const sl::Asset>, double, const std::any&) {
             if (sl::GameObject* t = target.Get()) {
               if (auto* image = t->GetComponent<sl::Image>()) image->SetSprite(name);
             }
           },
           [](const std::string& name, sl::LoadResourceStatus, const std::string&, const std::any&) {
             sl::Log::Error("资源加载失败 " + name);
           }});
    }
  }
}

// Refreshes the final-ending nodes together, because choosing one ending takes the place of the
// earlier choice.
void MagnumOpusCell::RefreshFinalEnds(int scheduleId) {
  auto it = treeList.find(scheduleId);
  if (it != treeList.end()) {
    for (SecCell* s : it->second.finalEnds) s->RefreshData();
  }
  // The cell may have moved on to another schedule since the node was made; its grade must then
  // stay as it is.
  if (scheduleId == ScheduleId) SetText(grade, GradeOf(ScheduleId));
}

}  // namespace game
