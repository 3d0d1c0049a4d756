/*
 * Shows one feed post in a reusable list cell and folds its replies in and out. ScrollCellIndex
 * fetches the shared cell data by index, builds the reply cells on first use, then sets fold
 * state, height and texts from that data. A tap flips the flag in the data, resizes the cell and
 * asks the list above to refresh. Since the flag lives in the data and not in the cell, a reused
 * cell must take its whole look from the data each time.
 */
#include "game/social/WeiBoCell.h"

#include <algorithm>

#include "game/data/SocialRows.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/social/FriendCircleModule.h"
#include "game/social/SocialUIKit.h"
#include "game/social/WeiBoCommentCell.h"
#include "game/tools/TextCodec.h"
#include "game/uikit/LoopCellModule.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LoopScrollRect.h"

namespace game {

namespace {

template <class M>
M* ModuleOf() {
  ModuleComponent* modules = MainGame::Module();
  return modules ? modules->GetModule<M>() : nullptr;
}

// The search starts at the parent and stops at the nearest list.
sl::LoopScrollRect* ListAbove(sl::GameObject& cell) {
  for (sl::GameObject* p = cell.Parent(); p; p = p->Parent()) {
    if (auto* list = p->GetComponent<sl::LoopScrollRect>()) return list;
  }
  return nullptr;
}

}  // namespace

std::vector<const BigEventsPlusPrototype*> WeiBoCell::Replies(const BigEventsPrototype& post) {
  std::vector<const BigEventsPlusPrototype*> rows;
  auto* feed = ModuleOf<FriendCircleModule>();
  if (!feed) return rows;
  for (int id : TextCodec::StringToList<int>(post.BigeventsPlus)) {
    // A missing row is logged by the module and left out.
    if (const BigEventsPlusPrototype* row = feed->GetBigEventsPlusDataById(id)) rows.push_back(row);
  }
  // The stable sort keeps the listed order among equal likes: replies with 5, 9 and 5 likes come
  // out as 9, the first 5, the second 5.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const BigEventsPlusPrototype* a, const BigEventsPlusPrototype* b) { return a->Thumbsup > b->Thumbsup; });
  return rows;
}

void WeiBoCell::OnInit() {
  isInit = true;
  sl::GameObject& root = Owner();
  sl::GameObject* area = social::Child(root, "CommentArea");
  sl::GameObject* list = social::Child(root, "CommentList");
  sl::GameObject* tmpl = social::Child(root, "CommentCell");
  sl::Scene* scene = MainGame::Scene();
  if (tmpl && list && scene) {
    // The template is hidden and serves only as the source of the copies, so each copy is switched
    // on by itself below.
    tmpl->SetActive(false);
    for (int i = 0; i < kReplies; ++i) {
      sl::GameObject* copy = scene->Instantiate(tmpl, list);
      copy->SetName("Reply " + std::to_string(i));
      // The rows step down by 120 from the template's place: offsets 0, -120 and -240.
      copy->Transform().SetAnchoredPosition(tmpl->Transform().AnchoredPosition() +
                                            sl::Vec2{0, -static_cast<float>(i) * 120.f});
      copy->SetActive(true);
      WeiBoCommentCell* c = copy->GetComponent<WeiBoCommentCell>();
      if (!c) c = copy->AddComponent<WeiBoCommentCell>();
      c->Init();
      CellDataList.emplace_back(c);
    }
  } else {
    sl::Log::Warning("WeiBoCell: the post has no reply template \"CommentCell\"; replies are not shown.");
  }
  if (area) {
    area->Transform().SetSizeWithCurrentAnchors(sl::RectTransform::Axis::Vertical, kCommentAreaHeight);
    area->SetActive(false);
  }
  if (list) list->Transform().SetSizeWithCurrentAnchors(sl::RectTransform::Axis::Vertical, kCommentListHeight);
  // The folded size must be measured before ApplySize first runs, because that overwrites both the
  // height and the preferred height. Measured on an open cell, it would give the open height of
  // 580 instead.
  WeiBoCellSize = root.Transform().Size();
  // A preferred height above 0 wins over the height of the rectangle.
  if (auto* le = root.GetComponent<sl::LayoutElement>(); le && le->PreferredHeight() > 0) {
    WeiBoCellSize.y = le->PreferredHeight();
  }
  openWeiBoCellSize = {area ? area->Transform().Size().x : WeiBoCellSize.x, kOpenHeight};
  if (sl::GameObject* comment = social::Child(root, "Comment")) {
    social::Bind(comment, [this] {
      // The data is looked up at the moment of the tap, so the one binding serves whichever post
      // the cell holds then.
      if (data) ChangeCommentArea(data->CemmentOpen);
    });
  }
}

void WeiBoCell::ApplySize(bool open) {
  sl::GameObject& root = Owner();
  const sl::Vec2 size = open ? openWeiBoCellSize : WeiBoCellSize;
  root.Transform().SetSizeWithCurrentAnchors(sl::RectTransform::Axis::Vertical, size.y);
  // The preferred height is set along with the rectangle, so that a layout that reads the element
  // gets the same height; a cell without the element is given one.
  sl::LayoutElement* le = root.GetComponent<sl::LayoutElement>();
  if (!le) le = root.AddComponent<sl::LayoutElement>();
  le->SetPreferredHeight(size.y);
}

void WeiBoCell::ScrollCellIndex(int idx) {
  Owner().SetName("Cell " + std::to_string(idx));
  if (!isInit) OnInit();
  auto* cells = ModuleOf<LoopCellModule>();
  // The shared pointer keeps the entry alive for this cell even after the module's list is
  // cleared.
  data = cells ? cells->GetBigEventsData(idx) : nullptr;
  if (!data || !data->Prototype) {
    Owner().SetActive(false);
    return;
  }
  // An earlier use may have hidden this cell for want of data, so it is switched on again.
  Owner().SetActive(true);
  social::SetActive(social::Child(Owner(), "CommentArea"), data->CemmentOpen);
  ApplySize(data->CemmentOpen);
  refreshCellData();
  const BigEventsPrototype& post = *data->Prototype;
  social::SetText(Owner(), "MessageBody", post.message);
  social::SetText(Owner(), "CommentText", std::to_string(post.Massage));
  social::SetText(Owner(), "Good", std::to_string(post.Thumbsup));
}

void WeiBoCell::refreshCellData() {
  if (!data || !data->Prototype) return;
  const auto replies = Replies(*data->Prototype);
  // The loop runs over the cells, not the replies: with 2 replies the third cell gets null and
  // hides, with 5 the two least liked are not shown.
  for (size_t i = 0; i < CellDataList.size(); ++i) {
    WeiBoCommentCell* c = CellDataList[i].Get();
    if (!c) continue;
    // Fewer replies than cells: the spare cells are hidden.
    c->data = i < replies.size() ? replies[i] : nullptr;
    c->RefreshData();
  }
}

// `open` is the state before the tap, not the wanted one: passing false unfolds the replies.
void WeiBoCell::ChangeCommentArea(bool open) {
  if (!data) return;
  data->CemmentOpen = !open;
  social::SetActive(social::Child(Owner(), "CommentArea"), data->CemmentOpen);
  ApplySize(data->CemmentOpen);
  // The height has changed, so the list is told to refresh its cells.
  if (sl::LoopScrollRect* list = ListAbove(Owner())) list->RefreshCells();
}

}  // namespace game
