#pragma once
// The NPC card: the NPC's name, favour and attributes at the player's rank
// level, and the list of its favour events.
#include <any>

#include "game/ui/UGUIForm.h"
#include "platform/scene/Component.h"

namespace sl {
class LoopScrollRect;
}

namespace game {

class NpcScheduleInfoPanel : public sl::Cloneable<NpcScheduleInfoPanel, UGUIForm> {
 public:
  NpcScheduleInfoPanel() = default;
  NpcScheduleInfoPanel(const NpcScheduleInfoPanel& other) : Cloneable(other) {}

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  int NpcId() const { return npcId; }
  sl::LoopScrollRect* Scroll() const { return scrollRect; }

 private:
  sl::LoopScrollRect* scrollRect = nullptr;
  int npcId = -1;
};

}  // namespace game
