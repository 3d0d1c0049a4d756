/*
 * Builds one chapter's map under the layout's "Content" object and keeps it up to date. The plot
 * id, row and profile must be set before OnInit, which finds the layout parts, has EndingTree
 * place the nodes, binds the profile to them and ends with a refresh. RefreshData can be called
 * again later: it reloads the background and refreshes the existing nodes without placing new
 * ones.
 */
#include "game/story/BaseBodyCell.h"

#include "game/data/SharedRows.h"
#include "game/review/ReviewPointCell.h"
#include "game/shell/AssetUtility.h"
#include "game/shell/MainGame.h"
#include "game/story/EndingTree.h"
#include "game/story/SecCell.h"
#include "platform/core/Log.h"
#include "platform/framework/ResourceManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/WeakRef.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

void BaseBodyCell::InitData() {
  allSecCells.clear();
  allReviewPoints.clear();
  m_Content = Owner().FindChildRecursive("Content");
  m_SecCell = Owner().FindChildRecursive("SecCellTemplate");
  ReviewPointCell_ = Owner().FindChildRecursive("ReviewPointCellTemplate");
  // The templates are hidden so that only their copies show; EndingTree activates each copy it
  // makes.
  if (m_SecCell) m_SecCell->SetActive(false);
  if (ReviewPointCell_) ReviewPointCell_->SetActive(false);
  Bg = m_Content ? m_Content->GetComponent<sl::Image>() : nullptr;
  if (coordinatePrototype) {
    allSecList = coordinatePrototype->BarCoordinatesList;
    allReviewEndInfoList = coordinatePrototype->ReviewPointCellInfoList;
    allReviewChoiseInfoList = coordinatePrototype->ReviewChoiseCellInfoList;
  }
}

void BaseBodyCell::OnInit() {
  InitData();
  sl::GameObject* missing = Owner().FindChildRecursive("Missing");
  // The note depends on the row alone. With a row but no "Content" object it stays hidden, and
  // only the log tells why the map is empty.
  if (missing) missing->SetActive(!coordinatePrototype);
  if (!coordinatePrototype || !m_Content) {
    sl::Log::Error("BaseBodyCell: plot " + std::to_string(plotId) +
                   (coordinatePrototype ? std::string(" has a map row but the layout has no \"Content\"")
                                        : std::string(" has no story-map Coordinate row (type 7001|") +
                                              std::to_string(plotId) + ")") +
                   "; its map is not drawn.");
    return;
  }
  EndingTree::TreeKind kind;
  kind.firstId = plotId;
  kind.sectionType = SecType::Sec;
  kind.mainPlot = true;
  kind.sectionPrefix = "主线小节";
  EndingTree::Nodes nodes = EndingTree::Build(*coordinatePrototype, *m_Content, m_SecCell, ReviewPointCell_, kind);
  allSecCells = nodes.sections;
  allReviewPoints = nodes.points;
  // The profile goes to the nodes before the RefreshData call that ends OnInit, so their first
  // refresh already has it. Without a profile the nodes are still placed, just unbound.
  for (ReviewPointCell* p : allReviewPoints) {
    if (AVGProfile_) p->Bind(AVGProfile_, nullptr);
  }
  for (SecCell* s : allSecCells) {
    if (AVGProfile_) s->Bind(AVGProfile_, nullptr);
  }
  // Content height follows the row's Length: 1500 units give about 1000. The zero leaves the width
  // to the anchors.
  m_Content->Transform().SetSizeDelta({0.f, static_cast<float>(coordinatePrototype->Length) * kLengthScale});
  RefreshData();
}

void BaseBodyCell::RefreshData() {
  if (coordinatePrototype && !coordinatePrototype->path.empty()) {
    auto* resources = MainGame::IsBound() ? MainGame::Resource() : nullptr;
    const std::string asset = AssetUtility::GetSpriteAsset(coordinatePrototype->path);
    if (resources) {
      // The load may finish after this cell is gone, so the callback holds a weak reference and
      // drops the sprite if the cell no longer exists. Capturing `this` would leave a dangling
      // pointer.
      sl::WeakRef<BaseBodyCell> self(this);
      resources->LoadAsset(
          asset, 100,
          {[self](const std::string& name, std::shared_ptr<const sl::Asset>, double, const std::any&) {
             if (BaseBodyCell* cell = self.Get()) {
               if (cell->Bg) cell->Bg->SetSprite(name);
             }
           },
           [](const std::string& name, sl::LoadResourceStatus, const std::string&, const std::any&) {
             sl::Log::Error("资源加载失败 " + name);
           }});
    }
  }
  // Nodes are refreshed at once, without waiting for the background image. On a chapter without a
  // row both lists are empty and nothing happens.
  for (SecCell* s : allSecCells) s->RefreshData();
  for (ReviewPointCell* p : allReviewPoints) p->RefreshData();
}

void BaseBodyCell::CancelSecCellTask() {
  for (SecCell* s : allSecCells) s->CanCelTask();
}

}  // namespace game
