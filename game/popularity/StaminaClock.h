#pragma once
// The stamina clock on the main form: stamina (PhysicalStrength) comes back
// one point every HuiFuJianGe seconds (PlayerInit row 1) while it is below
// that row's PhysicalStrength, timed from LastPSUpTime (server time, ms).
//
//   CatchUp        each time the main form opens: credits the whole
//                  intervals passed since LastPSUpTime;
//   OnStaminaChanged  refresh command 8 (the stamina component posts it after
//                  every change): the display, and the 1 s clock when below
//                  the maximum;
//   Tick           every second while the clock runs.
//
// Lives on the main form's root object and writes the texts TiLi and
// TiLiAddTime found there by name. Regeneration never raises stamina past
// the maximum (rewards may, and then the clock rests); a LastPSUpTime in the
// future never takes stamina away, and one more than an interval ahead (the
// clock was set back) starts the interval again from now.
#include <cstdint>
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/WeakRef.h"
#include "platform/ui/Color.h"

namespace sl {
class Text;
}

namespace game {

class PlayerProfile;

class StaminaClock : public sl::Cloneable<StaminaClock, sl::Behaviour> {
 public:
  static constexpr int kCommand = 8;
  static constexpr sl::Color kCountingColor{1.0f, 0.0f, 0.0f, 1.0f};
  static constexpr sl::Color kRestingColor{1.0f, 1.0f, 1.0f, 1.0f};

  StaminaClock() = default;
  StaminaClock(const StaminaClock& other) : Cloneable(other) {}

  std::string TypeName() const override { return "StaminaClock"; }

  void CatchUp();
  // The form that holds the clock opened (serial id of that opening): the
  // catch-up, once per opening.
  void OnFormOpened(int serialId);
  void OnStaminaChanged();
  void Tick();
  void StopClock();

  bool IsRunning() const { return !taskId.empty(); }
  int CountedSeconds() const { return staminaTime; }

  // "{0:D2}:{1:D2}" of whole minutes and the remaining seconds.
  static std::string TimeLeftText(int seconds);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  struct Rules {
    int maximum = 0;
    int interval = 0;
  };
  bool ReadRules(Rules& rules) const;
  bool FormOpen() const;
  void Show(int stamina, const std::string& timeLeft, const sl::Color& color);
  void StartClock();

  sl::WeakRef<sl::Text> TiLi;
  sl::WeakRef<sl::Text> TiLiAddTime;
  int staminaTime = 0;
  std::string taskId;
  int formSerial_ = 0;
  bool subscribed_ = false;
  mutable bool warnedRules_ = false;
};

}  // namespace game
