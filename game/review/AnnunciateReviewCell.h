#pragma once
// One band of the announcements list: its name, its reached and total good
// endings, the lock tip of a band above the player's rank, and a button to
// the band's list (open also for a locked band).
#include <memory>

#include "platform/scene/Component.h"
#include "platform/ui/ScrollCell.h"

namespace sl {
class GameObject;
class Text;
}  // namespace sl

namespace game {

class AnnunciateCellData;

class AnnunciateReviewCell : public sl::Cloneable<AnnunciateReviewCell>, public sl::IScrollCell {
 public:
  AnnunciateReviewCell() = default;
  AnnunciateReviewCell(const AnnunciateReviewCell&) : Cloneable() {}

  void ScrollCellIndex(int idx) override;
  const AnnunciateCellData* Data() const { return data.get(); }

 private:
  std::shared_ptr<AnnunciateCellData> data;
  bool isInit = false;
};

}  // namespace game
