#pragma once
// Red dots are lit and cleared only through these events; the red-dot
// component answers them and then tells every widget to look again.
#include "platform/framework/GameEventArgs.h"

namespace game {

// Asks the red-dot component to light one id.
class RedDotOpenEventArgs final : public sl::GameEvent<RedDotOpenEventArgs> {
 public:
  RedDotOpenEventArgs() = default;
  explicit RedDotOpenEventArgs(int redDotId) : RedDotId(redDotId) {}
  int RedDotId = -1;
};

// Asks the red-dot component to clear one id.
class RedDotCloseEventArgs final : public sl::GameEvent<RedDotCloseEventArgs> {
 public:
  RedDotCloseEventArgs() = default;
  explicit RedDotCloseEventArgs(int redDotId) : RedDotId(redDotId) {}
  int RedDotId = -1;
};

// Posted after every light (true) and clear (false): every widget redraws.
// Widgets do not read the flag.
class RedDotItemCheckEventArgs final : public sl::GameEvent<RedDotItemCheckEventArgs> {
 public:
  RedDotItemCheckEventArgs() = default;
  explicit RedDotItemCheckEventArgs(bool open) : isOpen(open) {}
  bool isOpen = false;
};

}  // namespace game
