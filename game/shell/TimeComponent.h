#pragma once
// The game's current time, kept in step with the game server (MainGame::Time).
//
// The server is asked for its time when SyncServerTime starts it and again
// every 300 s. Between answers the time is extrapolated from the last answer
// with the unscaled monotonic clock (so neither the game speed, a pause nor
// a change of the device clock moves it); before the first answer the device
// clock stands in. Everything is kept in UTC milliseconds; local dates use
// the clock's time zone.
//
// A failed request, or an answer that is not a positive decimal number
// before the first good one, is sent again after a growing delay (1 s,
// doubling up to 30 s), for as long as it takes. A bad answer after the first
// good one is logged and waits for the next 300 s re-sync. The first good
// answer posts TimeSyncSuccessEventArgs (once per run) and starts the day
// check every 5 s, which posts TimeNewDayEventArgs once for each new local
// calendar day.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/DateTime.h"
#include "platform/framework/FrameworkComponent.h"

namespace sl {
class GameEventArgs;
}

namespace game {

class TimeComponent : public sl::FrameworkComponent {
 public:
  static constexpr float kResyncSeconds = 300.0f;
  static constexpr float kDayCheckSeconds = 5.0f;
  static constexpr double kFirstRetrySeconds = 1.0;
  static constexpr double kMaxRetrySeconds = 30.0;

  TimeComponent() = default;
  ~TimeComponent() override;

  void OnInit() override;
  void Update(double elapsed, double realElapsed) override;
  void Shutdown() override;

  // Subscribes to the web-request events, sends the request now and every
  // 300 s. Runs once; a second call changes nothing.
  void SyncServerTime();
  // Sends one time request (replacing the id that counts).
  void syncServerTime();

  // The current time in local time, and as Unix milliseconds (UTC).
  sl::DateTime CurrentTime() const;
  int64_t CurrentTimeStamp() const;
  // A stored time stamp (Unix ms) in local time.
  sl::DateTime ChangeTimeType(int64_t time) const;
  // Seconds as [seconds 0-59, minutes 0-59, hours 0-23, days].
  static std::vector<int> GetCountDown(int secondCount);
  // The time left until `end` (Unix ms) as text: "0秒" once passed.
  std::string GetRemainTime(int64_t end) const;
  // How long ago `timeStamp` was, by calendar fields; empty for a future stamp.
  std::string GetTimeInterval(int64_t timeStamp) const;

  // The day check (run every 5 s after the first answer).
  void CheckNewDay();

  bool IsInvokeSuccess() const { return isInvokeSuccess; }
  int64_t ServerTime() const { return serverTime; }
  int RequestId() const { return requestId; }
  // Seconds until the pending resend, or a negative value when none waits.
  double PendingRetryIn() const;
  double NextRetryDelay() const { return retryDelay_; }

 private:
  void OnSuccess(const sl::GameEventArgs& e);
  void OnFailure(const sl::GameEventArgs& e);
  void ScheduleRetry(const std::string& why);
  double Now() const;
  int TimeZone() const;
  int64_t DeviceNowMs() const;
  void Unsubscribe();

  int64_t serverTime = 0;
  double syncTime = 0.0;  // unscaled monotonic seconds when serverTime was taken
  sl::DateTime lastTime;  // 1970-01-01 until the first answer
  int requestId = 0;
  bool isInvokeSuccess = false;
  const int64_t originTime = 0;  // 1970-01-01 00:00 UTC, in ms

  bool syncStarted_ = false;
  bool subscribed_ = false;
  bool dayCheckStarted_ = false;
  int64_t lastDay_ = 0;  // the latest local day number the day check has seen
  double retryAt_ = -1.0;
  double retryDelay_ = kFirstRetrySeconds;
  std::string resyncTask_;
  std::string dayTask_;
};

}  // namespace game
