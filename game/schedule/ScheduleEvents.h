#pragma once
// Events of the schedule feature.
#include "platform/framework/GameEventArgs.h"

namespace game {

// The board's pool was refreshed (daily or by hand); an open board redraws its cells.
class SchedulePoolRefEventArgs final : public sl::GameEvent<SchedulePoolRefEventArgs> {};

}  // namespace game
