#pragma once
// The stamina component (MainGame::Stamina): the one place that changes the
// player's stamina (PhysicalStrength). A spend that would go below zero is
// refused; the refill clock's start (LastPSUpTime) is set when stamina first
// drops below the refill maximum; every change asks the main form to redraw
// its stamina (refresh command 8). Nothing caps stamina from above: rewards
// and ads may raise it past the maximum, which only the refill over time
// respects. Main thread only.
#include "platform/framework/FrameworkComponent.h"

namespace game {

class PlayerProfile;
class PlayerInitPrototype;

class StaminaManager : public sl::FrameworkComponent {
 public:
  // The main form's refresh command for the stamina display.
  static constexpr int kRefreshStamina = 8;

  StaminaManager() = default;

  // Once at main-game entry: binds the refill maximum (PlayerInit row 1) and
  // connects the profile's stamina-loss toast to the form layer when nothing
  // else has.
  void Init();

  // Adds `count` (negative to spend). False, and nothing changed, when the
  // result would be negative or there is no player record.
  bool ChangeStamina(int count);

  // The refill maximum; 0 when PlayerInit row 1 is missing.
  int MaxStamina() const;
  const PlayerInitPrototype* playerInitPrototype() const { return playerInitPrototype_; }

 private:
  static PlayerProfile* data();

  const PlayerInitPrototype* playerInitPrototype_ = nullptr;
};

}  // namespace game
