#pragma once
// One row of the likes rank list (pooled as "RankingListCell"): place,
// medal for the first three rows, display name and likes. The row is read
// from the rank-list service whenever the cell is shown; a row beyond the
// service's current list (a shorter list arrived) hides the cell.
//
// Layout: image "Grade" (the medal), texts "GradeText", "Name", "Info".
#include <optional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/ui/ScrollCell.h"
#include "wire/RankRecords.h"

namespace game {

class RankingListCell : public sl::Cloneable<RankingListCell, sl::Component>, public sl::IScrollCell {
 public:
  static constexpr const char* kMedals[3] = {"WeiBoUI/champion_Icon", "WeiBoUI/secondplace_icon",
                                             "WeiBoUI/thirdplace_Icon"};

  RankingListCell() = default;
  RankingListCell(const RankingListCell& other) : Cloneable(other) {}
  std::string TypeName() const override { return "RankingListCell"; }
  void ScrollCellIndex(int idx) override;
  void Init() {}

  // A score as the list shows it: whole values without decimals, at most
  // seven significant digits.
  static std::string PointText(float point);

  const std::optional<Ranklist>& Row() const { return rankinfo; }
  bool isInit = false;

 private:
  std::optional<Ranklist> rankinfo;
  int shownIdx_ = -1;
};

}  // namespace game
