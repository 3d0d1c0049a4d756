#pragma once
// The traffic of the loading screen: it reports that it was created and that
// its bar reached the end; everyone else sends it progress targets and asks
// it to close.
#include "platform/framework/GameEventArgs.h"

namespace game {

// The loading form has been created.
class LoadingUIOpenEventArgs final : public sl::GameEvent<LoadingUIOpenEventArgs> {};

// A new target for the loading bar, from 0 to 1.
class LoadingUIChangeProgressEventArgs final : public sl::GameEvent<LoadingUIChangeProgressEventArgs> {
 public:
  LoadingUIChangeProgressEventArgs() = default;
  explicit LoadingUIChangeProgressEventArgs(float progress) : Progress(progress) {}
  float Progress = 0.0f;
};

// The loading bar reached 1 (posted once per loading form).
class LoadingUIProgressCompleteEventArgs final : public sl::GameEvent<LoadingUIProgressCompleteEventArgs> {};

// The open loading form is asked to close at once.
class LoadingUICloseEventArgs final : public sl::GameEvent<LoadingUICloseEventArgs> {};

}  // namespace game
