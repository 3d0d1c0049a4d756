#pragma once
// Shakes its object's position on screen: 1 s, strength 20, vibrato 10,
// randomness 5, snapped to whole units, fading out. The story player calls
// Shanks on a story point that asks for a shake.
#include <memory>
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"

namespace sl {
class ShakeTween;
}

namespace game {

class CameraShanks : public sl::Cloneable<CameraShanks, sl::Behaviour> {
 public:
  static constexpr double kDuration = 1.0;
  static constexpr float kStrength = 20.0f;
  static constexpr int kVibrato = 10;
  static constexpr float kRandomness = 5.0f;

  CameraShanks() = default;
  CameraShanks(const CameraShanks& other) : Cloneable(other) {}

  std::string TypeName() const override { return "CameraShanks"; }
  std::shared_ptr<sl::ShakeTween> Shanks();
};

}  // namespace game
