#pragma once
// What a form needs of a red-dot widget in its layout: to be told to look at
// the red-dot state again. The red-dot widget itself derives from this.
#include "platform/scene/Component.h"

namespace game {

class RedDotWidget : public sl::Component {
 public:
  virtual void CheckState() = 0;
};

}  // namespace game
