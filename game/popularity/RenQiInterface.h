#pragma once
// The popularity page inside the player card: the current level's bounds and
// the popularity value, the level-up button for levels that wait for it, and
// a horizontal ladder of every level (RenQiTreeCell cells).
//
// A component on the page's root object; it finds its children by name:
//   treeScrollRect (LoopScrollRect, horizontal, cells "RenQiTreeCell"),
//   expSlider (Slider), allCount, lowLine, upLine (Texts), upBtn (Button).
// The player card calls OnInit once and OnResume at each of its resumes.
//
// The page shows PopularityNum against the row's bounds, while the level-up
// itself compares LikesNum with the same upper bound.
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/WeakRef.h"

namespace sl {
class Button;
class EventTrigger;
class LoopScrollRect;
class Slider;
class Text;
}  // namespace sl

namespace game {

class PlayerProfile;
class RenQiDengJiPrototype;

// One ladder entry: the row id, and its level name, "|1" for the last row or
// "|0", then "|1" for the current level or "|0".
struct RenQiTreeCellData {
  int Id = 0;
  std::string Message;
};

class RenQiInterface : public sl::Cloneable<RenQiInterface, sl::Behaviour> {
 public:
  static constexpr float kCellWidth = 196.0f;
  static constexpr float kLastCellWidth = 160.0f;
  static constexpr float kViewWidth = 552.0f;

  RenQiInterface() = default;
  RenQiInterface(const RenQiInterface& other) : Cloneable(other) {}

  std::string TypeName() const override { return "RenQiInterface"; }

  void OnInit();
  void OnResume();
  void RefreshData();
  // The level-up button: a level gained by the button opens the notice.
  void OnUpBtnClick();

  // The ladder every page and cell reads.
  static std::vector<RenQiTreeCellData>& RenQiTreeCellDatas();
  // The ladder's normalised scroll position for level L of N.
  static float LadderPosition(int level, int count);

  int LadderLevel() const { return tmpPopularityLv; }

 private:
  void RebuildLadder(int count, int current);

  sl::WeakRef<sl::LoopScrollRect> treeScrollRect;
  sl::WeakRef<sl::Slider> expSlider;
  sl::WeakRef<sl::Text> allCount;
  sl::WeakRef<sl::Text> lowLine;
  sl::WeakRef<sl::Text> upLine;
  sl::WeakRef<sl::Button> upBtn;
  const RenQiDengJiPrototype* prototype = nullptr;
  int tmpPopularityLv = 0;
  bool isInit = false;
};

}  // namespace game
