#include "platform/core/Clock.h"

#include <algorithm>
#include <chrono>

namespace sl {

double SteadyMonotonicSource::NowSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

int64_t SystemWallSource::NowUtcMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

Clock::Clock()
    : Clock(std::make_shared<SteadyMonotonicSource>(), std::make_shared<SystemWallSource>()) {}

Clock::Clock(std::shared_ptr<MonotonicSource> mono, std::shared_ptr<WallSource> wall)
    : mono_(std::move(mono)), wall_(std::move(wall)) {
  origin_ = mono_->NowSeconds();
  lastReal_ = 0.0;
}

double Clock::RealtimeSinceStartup() const { return mono_->NowSeconds() - origin_; }

int64_t Clock::UtcNowMs() const { return wall_->NowUtcMs(); }

void Clock::BeginFrame() {
  double now = RealtimeSinceStartup();
  double measured = frameCount_ == 0 ? 0.0 : now - lastReal_;
  if (measured < 0) measured = 0;
  lastReal_ = now;
  frameRealTime_ = now;
  double d = fixedDelta_ >= 0 ? fixedDelta_ : std::min(measured, maxDelta_);
  if (frameCount_ == 0 && fixedDelta_ < 0) d = 0;
  delta_ = d;
  gameTime_ += d * timeScale_;
  ++frameCount_;
}

}  // namespace sl
