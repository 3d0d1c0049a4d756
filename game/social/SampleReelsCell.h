#pragma once
// One row of the portfolio timeline (pooled as "SampleReelsCell"): a
// month's header or one work with its role, and the halves of the timeline
// line through the row.
//
// Layout: text "Message", image "Bg", objects "Shu1", "Shu2", "Point".
#include <memory>
#include <string>

#include "platform/scene/Component.h"
#include "platform/ui/ScrollCell.h"

namespace game {

enum class SampleReelsCellType { None = 0, Time = 1, Sample = 2 };
enum class SampleReelsCellPosType { None = 0, Up = 1, Middle = 2, Down = 3 };

class SampleReelsCellData {
 public:
  SampleReelsCellType type = SampleReelsCellType::None;
  SampleReelsCellPosType posType = SampleReelsCellPosType::None;
  int firstId = 0;
  std::string time;
};

class SampleReelsCell : public sl::Cloneable<SampleReelsCell, sl::Component>, public sl::IScrollCell {
 public:
  static constexpr const char* kNoRole = "表中未配置数据";

  SampleReelsCell() = default;
  SampleReelsCell(const SampleReelsCell& other) : Cloneable(other) {}
  std::string TypeName() const override { return "SampleReelsCell"; }
  void ScrollCellIndex(int idx) override;
  void refreshData();

  // The header text of a group key ("y|M|d|H|m"): eleven blanks, year, "年",
  // month, "月".
  static std::string HeaderText(const std::string& key);
  const std::shared_ptr<SampleReelsCellData>& Data() const { return data; }

 private:
  bool isInit = false;
  std::shared_ptr<SampleReelsCellData> data;
};

}  // namespace game
