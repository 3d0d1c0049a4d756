#pragma once
// One schedule of a band's list: class, name, good endings reached; the
// open button unfolds its sections (two a line) with their stars.
#include <memory>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Geometry.h"
#include "platform/ui/ScrollCell.h"

namespace sl {
class GameObject;
class Text;
}  // namespace sl

namespace game {

class ACEndCell;
class CareerReviewUI1CellData;

class CareerReviewUI1Cell : public sl::Cloneable<CareerReviewUI1Cell>, public sl::IScrollCell {
 public:
  static constexpr float kFoldedHeight = 140.f;
  static constexpr float kLineHeight = 80.f;

  CareerReviewUI1Cell() = default;
  CareerReviewUI1Cell(const CareerReviewUI1Cell&) : Cloneable() {}

  void ScrollCellIndex(int idx) override;
  void Toggle();

  const CareerReviewUI1CellData* Data() const { return data.get(); }
  // The section cells shown now.
  std::vector<ACEndCell*> ShownSections() const;

 private:
  void Init();
  void refreshData();
  void Unfolded();
  void Folded();
  void refreshCellData();

  sl::GameObject* OpenBtn = nullptr;
  sl::GameObject* Lock = nullptr;
  sl::GameObject* UpBg = nullptr;
  sl::GameObject* ACEndCellTemplate = nullptr;
  std::shared_ptr<CareerReviewUI1CellData> data;
  bool isInit = false;
  std::vector<int> allEnds;
  std::vector<int> unLockEnds;
  std::vector<int> allSecs;
  std::vector<ACEndCell*> allSecList;
  sl::Vec2 baseUpBgRect;
  sl::Vec2 basem_Rect;
};

}  // namespace game
