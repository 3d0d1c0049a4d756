#pragma once
// What a form needs of a red-dot widget in its layout: to be told to look at
// the red-dot state again. The red-dot widget itself derives from this; it is
// a behaviour, since it listens for red-dot changes while it lives.
#include "platform/scene/Behaviour.h"

namespace game {

class RedDotWidget : public sl::Behaviour {
 public:
  virtual void CheckState() = 0;
};

}  // namespace game
