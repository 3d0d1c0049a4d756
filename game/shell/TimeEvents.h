#pragma once
// Events of the server time: the first answer of a run, and a change of the
// local calendar day. Neither carries a payload.
#include "platform/framework/GameEventArgs.h"

namespace game {

// The first server time answer of the run has been handled (posted once).
class TimeSyncSuccessEventArgs final : public sl::GameEvent<TimeSyncSuccessEventArgs> {};

// The local calendar date of the current time changed since the last check.
class TimeNewDayEventArgs final : public sl::GameEvent<TimeNewDayEventArgs> {};

}  // namespace game
