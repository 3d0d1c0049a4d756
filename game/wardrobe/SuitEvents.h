#pragma once
// Events of the suits.
#include "game/data/IdType.h"
#include "platform/framework/GameEventArgs.h"

namespace game {

// A suit went up one level; the clothes module looks at its suit conditions.
class SuitUpEventArgs final : public sl::GameEvent<SuitUpEventArgs> {
 public:
  SuitUpEventArgs() = default;
  explicit SuitUpEventArgs(IdType changeType) : ChangeType(changeType) {}
  IdType ChangeType = IdType::Suit;
};

}  // namespace game
