#pragma once
// One line of the run's transcript: "自己" for the player's own lines and
// choices, "旁白" for every other speaker. The cell grows with its text.
#include <string>

#include "platform/scene/Component.h"
#include "platform/ui/ScrollCell.h"

namespace game {

class ScheduleReviewCell : public sl::Cloneable<ScheduleReviewCell, sl::Component>, public sl::IScrollCell {
 public:
  ScheduleReviewCell() = default;
  ScheduleReviewCell(const ScheduleReviewCell& other) : Cloneable(other) {}

  std::string TypeName() const override { return "ScheduleReviewCell"; }
  void ScrollCellIndex(int idx) override;
  int Index() const { return index_; }

 private:
  int index_ = -1;
};

}  // namespace game
