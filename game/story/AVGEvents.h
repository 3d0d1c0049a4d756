#pragma once
// What the story engine tells the rest of the game about a run. Events carry
// no position: a listener reads the engine's position when it hears one.
#include "game/data/IdType.h"
#include "platform/framework/GameEventArgs.h"

namespace game {

// After every step of a run: a new line or point, a skip, a retry.
class AVGNextPointEventArgs final : public sl::GameEvent<AVGNextPointEventArgs> {
 public:
  AVGNextPointEventArgs() = default;
  AVGNextPointEventArgs(bool isSkip, bool isChoise) : isSkip(isSkip), isChoise(isChoise) {}
  bool isSkip = false;
  bool isChoise = false;
};

// The run passed the last line of an ending point.
class AVGEndPointEventArgs final : public sl::GameEvent<AVGEndPointEventArgs> {};

// Just before AVGEndPointEventArgs; ChangeType is always MainPlot.
class AVGEndEventArgs final : public sl::GameEvent<AVGEndEventArgs> {
 public:
  AVGEndEventArgs() = default;
  explicit AVGEndEventArgs(IdType changeType) : ChangeType(changeType) {}
  IdType ChangeType = IdType::MainPlot;
};

}  // namespace game
