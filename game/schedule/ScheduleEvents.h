#pragma once
// Events of the schedule feature.
#include "platform/framework/GameEventArgs.h"

namespace game {

// The board's pool was refreshed (daily or by hand); an open board redraws its cells.
class SchedulePoolRefEventArgs final : public sl::GameEvent<SchedulePoolRefEventArgs> {};

// A run moved by one line or to another point; the open play form draws the current point.
class ScheduleNextPointEventArgs final : public sl::GameEvent<ScheduleNextPointEventArgs> {
 public:
  ScheduleNextPointEventArgs(bool skip, bool choise) : isSkip(skip), isChoise(choise) {}
  bool isSkip = false;
  bool isChoise = false;
};

// A run reached the last line of an end point.
class ScheduleEndPointEventArgs final : public sl::GameEvent<ScheduleEndPointEventArgs> {
 public:
  ScheduleEndPointEventArgs(bool goodEnding, int next, bool count)
      : bIsgoodEnding(goodEnding), nextSec(next), bIsCount(count) {}
  bool bIsgoodEnding = false;
  int nextSec = 0;  // 0: the section ended the schedule
  bool bIsCount = false;
};

}  // namespace game
