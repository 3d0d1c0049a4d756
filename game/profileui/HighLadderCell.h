#pragma once
// One rung of the popularity ladder form (pooled as "HighLadderCell"): the
// level's name and, on the player's current level, the marker "NowTip".
// Bound by the ladder's list to entry idx of HighLadderUI::highLadderCellDatas.
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/WeakRef.h"
#include "platform/ui/ScrollCell.h"

namespace sl {
class GameObject;
class Text;
}  // namespace sl

namespace game {

class PlayerProfile;
class RenQiDengJiPrototype;

struct HighLadderCellData {
  const RenQiDengJiPrototype* prototype = nullptr;
  PlayerProfile* playerProfile = nullptr;
};

class HighLadderCell : public sl::Cloneable<HighLadderCell, sl::Component>, public sl::IScrollCell {
 public:
  HighLadderCell() = default;
  HighLadderCell(const HighLadderCell& other) : Cloneable(other) {}

  std::string TypeName() const override { return "HighLadderCell"; }
  void ScrollCellIndex(int idx) override;

  const HighLadderCellData& Data() const { return data; }
  bool Marked() const;
  std::string LevelText() const;

 private:
  void Prepare();

  sl::WeakRef<sl::GameObject> NowTip;
  sl::WeakRef<sl::Text> LevelName;
  HighLadderCellData data;
  bool isInit = false;
};

}  // namespace game
