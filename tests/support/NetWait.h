#pragma once
// Real HTTP to a local game server answers in real time, while a test steps
// the game on a hand-driven clock, frame after frame, much faster than real
// time. On a loaded machine the game's request time-out (and the retry
// back-off after it) would then run out on that clock before the server had
// a chance to answer. A rig waits for the answer instead: while a request is
// on the wire the hand-driven clock stands still and the runtime is stepped
// with frames of no length, only to collect the reply. A request that is not answered within
// `kMaxWaitSeconds` of real time (one the test holds at the server on
// purpose, say) is waited for no longer; the game's own clock takes over.
#include <chrono>
#include <functional>
#include <thread>

#include "platform/core/Runtime.h"
#include "platform/net/WebRequestManager.h"

namespace sltest {

class NetWait {
 public:
  static constexpr double kMaxWaitSeconds = 10.0;

  // Steps `runtime` without advancing its clock while requests are in
  // flight, until they are answered, `done` holds or the wait is used up.
  void ForTheWire(sl::Runtime& runtime, const std::function<bool()>& done) {
    auto* web = runtime.Find<sl::WebRequestManager>();
    if (!web || web->InFlightCount() == 0) {
      spent_ = 0.0;
      return;
    }
    const auto start = std::chrono::steady_clock::now();
    auto waited = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    // Measured frame lengths on a clock that does not move: frames of 0 s.
    const double fixed = runtime.clock().FixedDelta();
    runtime.clock().SetFixedDelta(-1.0);
    while (web->InFlightCount() > 0 && spent_ + waited() < kMaxWaitSeconds && !(done && done())) {
      std::this_thread::sleep_for(std::chrono::microseconds(500));
      runtime.Step();
    }
    runtime.clock().SetFixedDelta(fixed);
    spent_ += waited();
    if (web->InFlightCount() == 0) spent_ = 0.0;
  }

 private:
  double spent_ = 0.0;  // real seconds waited on the requests in flight now
};

}  // namespace sltest
