#pragma once
// Asks an open form of one type to refresh; the meaning of Args belongs to it.
#include <any>
#include <vector>

#include "game/ui/UIType.h"
#include "platform/framework/GameEventArgs.h"

namespace game {

class UiRefreshDataEventArgs final : public sl::GameEvent<UiRefreshDataEventArgs> {
 public:
  UiRefreshDataEventArgs() = default;
  UiRefreshDataEventArgs(UIType uitype, std::vector<std::any> args) : uiType(uitype), args(std::move(args)) {}
  UIType uiType = UIType::None;
  std::vector<std::any> args;
};

}  // namespace game
