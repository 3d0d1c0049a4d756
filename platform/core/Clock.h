#pragma once
// The clocks every service reads. Time sources are injected so tests control
// real time, device time and the time zone; the frame clock is advanced by
// the Runtime once per step.
#include <cstdint>
#include <memory>

namespace sl {

// Monotonic seconds since an arbitrary origin.
class MonotonicSource {
 public:
  virtual ~MonotonicSource() = default;
  virtual double NowSeconds() = 0;
};

// Device wall clock: milliseconds since 1970-01-01 UTC.
class WallSource {
 public:
  virtual ~WallSource() = default;
  virtual int64_t NowUtcMs() = 0;
};

class SteadyMonotonicSource final : public MonotonicSource {
 public:
  double NowSeconds() override;
};

class SystemWallSource final : public WallSource {
 public:
  int64_t NowUtcMs() override;
};

// Both sources at once, set by hand; shared between a test and the clock.
class ManualTimeSource final : public MonotonicSource, public WallSource {
 public:
  explicit ManualTimeSource(double monotonicSeconds = 0.0, int64_t utcMs = 1767225600000LL)
      : mono_(monotonicSeconds), utc_(utcMs) {}
  double NowSeconds() override { return mono_; }
  int64_t NowUtcMs() override { return utc_; }
  // Advances the monotonic and the wall clock together.
  void Advance(double seconds) {
    mono_ += seconds;
    utc_ += static_cast<int64_t>(seconds * 1000.0 + (seconds >= 0 ? 0.5 : -0.5));
  }
  void SetMonotonic(double seconds) { mono_ = seconds; }
  void SetUtcMs(int64_t ms) { utc_ = ms; }

 private:
  double mono_;
  int64_t utc_;
};

class Clock {
 public:
  Clock();
  Clock(std::shared_ptr<MonotonicSource> mono, std::shared_ptr<WallSource> wall);

  // Unscaled seconds since start-up, read live from the source.
  double RealtimeSinceStartup() const;
  // Scaled game time at the start of the current frame.
  double Time() const { return gameTime_; }
  double DeltaTime() const { return delta_ * timeScale_; }
  double UnscaledDeltaTime() const { return delta_; }
  // Unscaled real time at the start of the current frame.
  double UnscaledTime() const { return frameRealTime_; }
  double TimeScale() const { return timeScale_; }
  void SetTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }
  int64_t FrameCount() const { return frameCount_; }

  // Device UTC milliseconds, read live.
  int64_t UtcNowMs() const;
  // Offset of local time from UTC, in minutes (e.g. +480 for UTC+8).
  int TimeZoneOffsetMinutes() const { return tzOffsetMinutes_; }
  void SetTimeZoneOffsetMinutes(int minutes) { tzOffsetMinutes_ = minutes; }

  // When set, each frame advances by exactly this many seconds instead of the
  // measured real time difference (deterministic stepping for tests).
  void SetFixedDelta(double seconds) { fixedDelta_ = seconds; }
  double FixedDelta() const { return fixedDelta_; }
  // Upper bound on one frame's delta, so a pause in the debugger or a slow
  // frame does not make the game time jump.
  void SetMaxDelta(double seconds) { maxDelta_ = seconds; }

  // Called by the Runtime at the start of each step.
  void BeginFrame();

  MonotonicSource& Monotonic() { return *mono_; }
  WallSource& Wall() { return *wall_; }

 private:
  std::shared_ptr<MonotonicSource> mono_;
  std::shared_ptr<WallSource> wall_;
  double origin_ = 0.0;
  double frameRealTime_ = 0.0;
  double lastReal_ = 0.0;
  double gameTime_ = 0.0;
  double delta_ = 0.0;
  double timeScale_ = 1.0;
  double fixedDelta_ = -1.0;
  double maxDelta_ = 0.25;
  int64_t frameCount_ = 0;
  int tzOffsetMinutes_ = 480;
};

}  // namespace sl
