/*
 * Starts a new shake of the object's own transform on each call and returns its tween.
 */
#include "game/profileui/CameraShanks.h"

#include "platform/scene/GameObject.h"
#include "platform/tween/TweenShortcuts.h"

namespace game {

std::shared_ptr<sl::ShakeTween> CameraShanks::Shanks() {
  return sl::tween::ShakePosition(&Transform(), kDuration, kStrength, kVibrato, kRandomness, true, true);
}

}  // namespace game
