#pragma once
// The friends component (MainGame::FriendSystem): friends over the game server.
// For now a stand-in: Init does nothing yet.
#include "platform/framework/FrameworkComponent.h"

namespace game {

class FriendSystemComponent : public sl::FrameworkComponent {
 public:
  void OnInit() override;
  // Called once at main-game entry. Stand-in: does nothing yet.
  void Init();
};

}  // namespace game
