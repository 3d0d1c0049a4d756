#pragma once
// The rank-list component (MainGame::RankList): the rank list of likes.
// For now a stand-in: Init does nothing yet.
#include "platform/framework/FrameworkComponent.h"

namespace game {

class RankListComponent : public sl::FrameworkComponent {
 public:
  void OnInit() override;
  // Called once at main-game entry. Stand-in: does nothing yet.
  void Init();
};

}  // namespace game
