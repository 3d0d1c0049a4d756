#pragma once
// The career review's activity tab: an empty panel for now.
#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"

namespace game {

class ActivityInterface : public sl::Cloneable<ActivityInterface, sl::Behaviour> {
 public:
  ActivityInterface() = default;
  ActivityInterface(const ActivityInterface& other) : Cloneable(other) {}
};

}  // namespace game
