#pragma once
// The works tab: every finished S-class schedule as a row with its grade and
// ending stars, each unfolding into its ending tree.
#include <map>
#include <vector>

#include "game/review/MagnumOpusCellData.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"

namespace sl {
class LoopScrollRect;
}

namespace game {

class MagnumOpusInterface : public sl::Cloneable<MagnumOpusInterface, sl::Behaviour> {
 public:
  // Height of a tree per Coordinate `Length` unit.
  static constexpr float kLengthScale = 0.6481481f;

  MagnumOpusInterface() = default;
  MagnumOpusInterface(const MagnumOpusInterface& other) : Cloneable(other) {}

  void OnOpen();

  // The rows of the list shown now (one list for every works tab).
  static std::vector<MagnumOpusCellData>& magnumOpusCells();
  sl::LoopScrollRect* Scroll() const { return scrollRect; }

 private:
  sl::LoopScrollRect* scrollRect = nullptr;
  std::map<int, const CoordinatePrototype*> SPlotsPosList;
  bool isInit = false;
};

}  // namespace game
