#pragma once
// Runs a callback that must not take the frame down: an exception is logged
// with a description of the call and swallowed. Unlike Runtime::Guard, the
// description is only built when something was thrown, so it costs nothing
// on calls made every frame.
#include <exception>
#include <string>

#include "platform/core/Log.h"

namespace sl::detail {

template <class Describe, class F>
void GuardedCall(Describe&& describe, F&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error("Exception in " + std::string(describe()) + ": " + e.what());
  } catch (...) {
    Log::Error("Unknown exception in " + std::string(describe()));
  }
}

}  // namespace sl::detail
