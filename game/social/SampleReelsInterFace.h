#pragma once
// The portfolio tab of the hub: the player's name, the number of finished
// S-class works, and a timeline of them grouped by the month they were
// finished, newest group first, each group's works newest first.
//
// Layout: texts "Name", "ProductionCount"; list "SampleReelsScrollRect".
#include <string>
#include <vector>

#include "game/tools/OrderedDictionary.h"
#include "platform/scene/Component.h"

namespace sl {
class LoopScrollRect;
}

namespace game {

class PlayerProfile;
class FriendCircleProfile;
class SampleReelsCellData;

class SampleReelsInterFace : public sl::Cloneable<SampleReelsInterFace, sl::Component> {
 public:
  SampleReelsInterFace() = default;
  SampleReelsInterFace(const SampleReelsInterFace& other) : Cloneable(other) {}
  std::string TypeName() const override { return "SampleReelsInterFace"; }

  void OnInit();
  void OnOpen();

  // The timeline rows of a finish index: groups newest first (by the time in
  // their key, not by the order of the record), each group's works in the
  // reverse of the order the record lists them.
  static std::vector<SampleReelsCellData> Rows(const OrderedDictionary<std::string, std::vector<int>>& index);

  std::vector<int> S_DataList;
  sl::LoopScrollRect* List() const { return SampleReelsScrollRect; }

 private:
  sl::LoopScrollRect* SampleReelsScrollRect = nullptr;
  PlayerProfile* playerProfile = nullptr;
  FriendCircleProfile* friendCircleProfile = nullptr;
};

}  // namespace game
