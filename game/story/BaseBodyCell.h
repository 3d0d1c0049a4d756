#pragma once
// The map of one story chapter: the background, the chapter's section nodes
// and its choice and end markers, placed from the chapter's Coordinate row.
// A chapter without a row shows a note instead of nodes and logs it.
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"

namespace sl {
class GameObject;
class Image;
}  // namespace sl

namespace game {

class AVGProfile;
class CoordinatePrototype;
class ReviewPointCell;
class SecCell;

class BaseBodyCell : public sl::Cloneable<BaseBodyCell, sl::Behaviour> {
 public:
  // Map height per Coordinate `Length` unit.
  static constexpr float kLengthScale = 0.6666667f;

  BaseBodyCell() = default;
  BaseBodyCell(const BaseBodyCell& other) : Cloneable(other) {}

  const CoordinatePrototype* coordinatePrototype = nullptr;
  const AVGProfile* AVGProfile_ = nullptr;
  int plotId = 0;

  void OnInit();
  void RefreshData();
  void CancelSecCellTask();

  const std::vector<SecCell*>& AllSecCells() const { return allSecCells; }
  const std::vector<ReviewPointCell*>& AllReviewPoints() const { return allReviewPoints; }

 private:
  void InitData();

  sl::GameObject* m_SecCell = nullptr;
  sl::GameObject* m_Content = nullptr;
  sl::GameObject* ReviewPointCell_ = nullptr;
  sl::Image* Bg = nullptr;
  std::vector<std::string> allSecList;
  std::vector<std::string> allReviewEndInfoList;
  std::vector<std::string> allReviewChoiseInfoList;
  std::vector<SecCell*> allSecCells;
  std::vector<ReviewPointCell*> allReviewPoints;
};

}  // namespace game
