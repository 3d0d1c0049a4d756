#pragma once
// A toast for the open toast form.
#include <any>
#include <vector>

#include "platform/framework/GameEventArgs.h"

namespace game {

class TipsParamEventArgs final : public sl::GameEvent<TipsParamEventArgs> {
 public:
  std::vector<std::any> Param;
};

}  // namespace game
