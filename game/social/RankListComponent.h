#pragma once
// The rank-list component (MainGame::RankList): the rank list of likes.
// For now a stand-in: Init does nothing yet.
#include "platform/framework/FrameworkComponent.h"

namespace game {

// The kinds of rank list; the server names them by member name ("hot").
enum class RankType { None = 0, hot = 1 };

class RankListComponent : public sl::FrameworkComponent {
 public:
  void OnInit() override;
  // Called once at main-game entry. Stand-in: does nothing yet.
  void Init();
  // The player's place (0-based) in the last list received for `type`; -1
  // when the player is not in it; 0 before any list has been received
  // (stand-in: no list is ever received yet).
  int GetMyRank(RankType type) const;
};

}  // namespace game
