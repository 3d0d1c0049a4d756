#pragma once
// Events of the performer model's skins.
#include <string>
#include <utility>

#include "platform/framework/GameEventArgs.h"

namespace game {

// The performer's combined skin was rebuilt (any part but the expression).
class ChangeSkinEventArgs final : public sl::GameEvent<ChangeSkinEventArgs> {};

// A skin was just put on; the wardrobe's cells mark the item of that name.
class SkinUsedEventArgs final : public sl::GameEvent<SkinUsedEventArgs> {
 public:
  SkinUsedEventArgs() = default;
  explicit SkinUsedEventArgs(std::string skinName) : SkinName(std::move(skinName)) {}
  std::string SkinName;
};

}  // namespace game
