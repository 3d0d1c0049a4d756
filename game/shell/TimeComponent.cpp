/*
 * Keeps a clock set by the server: it stores the server's milliseconds together with the local
 * running time at which they arrived, and works out the present time from the two. SyncServerTime
 * subscribes to the web answers, sends the first request and starts the repeated re-sync. An
 * answer is matched by requestId; a failure plans a retry that Update sends when due. The first
 * good answer also starts the day check and tells listeners that the time is known. The text
 * methods at the end measure against this clock.
 */
#include "game/shell/TimeComponent.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "game/server/PlatformUtil.h"
#include "game/shell/MainGame.h"
#include "game/shell/TaskComponent.h"
#include "game/shell/TimeEvents.h"
#include "game/shell/WebRequestEvents.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/Runtime.h"
#include "platform/framework/EventPool.h"
#include "wire/WireProtocol.h"

namespace game {

namespace {

constexpr int64_t kMsPerDay = 86400000;

// Falls back to the game's runtime when the component has none of its own; the result can still be
// null, so every caller tests it.
sl::Runtime* RuntimeOf(const sl::FrameworkComponent& c) {
  return c.GetRuntime() ? c.GetRuntime() : MainGame::Runtime();
}

sl::EventPool* PoolOf(const sl::FrameworkComponent& c) {
  if (sl::Runtime* rt = RuntimeOf(c)) {
    if (auto* pool = rt->Find<sl::EventPool>()) return pool;
  }
  return nullptr;
}

}  // namespace

TimeComponent::~TimeComponent() = default;

void TimeComponent::OnInit() {
  isInvokeSuccess = false;
  // Zero means not synced yet; until an answer arrives CurrentTimeStamp gives the device's own
  // time.
  serverTime = 0;
}

void TimeComponent::Shutdown() {
  // The subscriptions and both tasks hold a pointer to this component, so all of them are given up
  // here. Clearing retryAt_ keeps a later Update from sending a planned retry.
  Unsubscribe();
  if (auto* tasks = MainGame::Task()) {
    if (!resyncTask_.empty()) tasks->Delete(resyncTask_);
    if (!dayTask_.empty()) tasks->Delete(dayTask_);
  }
  resyncTask_.clear();
  dayTask_.clear();
  retryAt_ = -1.0;
}

void TimeComponent::Unsubscribe() {
  if (!subscribed_) return;
  if (auto* pool = PoolOf(*this)) pool->UnsubscribeOwner(this);
  subscribed_ = false;
}

double TimeComponent::Now() const {
  sl::Runtime* rt = RuntimeOf(*this);
  return rt ? rt->clock().RealtimeSinceStartup() : 0.0;
}

int TimeComponent::TimeZone() const {
  sl::Runtime* rt = RuntimeOf(*this);
  return rt ? rt->clock().TimeZoneOffsetMinutes() : 0;
}

int64_t TimeComponent::DeviceNowMs() const {
  sl::Runtime* rt = RuntimeOf(*this);
  return rt ? rt->clock().UtcNowMs() : sl::SystemWallSource().NowUtcMs();
}

void TimeComponent::SyncServerTime() {
  if (syncStarted_) {
    sl::Log::Warning("TimeComponent: the server time sync is running already.");
    return;
  }
  syncStarted_ = true;
  // Subscribes before the first request goes out, so that its answer cannot be missed.
  if (auto* pool = PoolOf(*this)) {
    pool->Subscribe(WebRequestSuccessEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) { OnSuccess(e); });
    pool->Subscribe(WebRequestFailureEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) { OnFailure(e); });
    subscribed_ = true;
  } else {
    sl::Log::Error("TimeComponent: there is no event pool; server time answers cannot be heard.");
  }
  syncServerTime();
  if (auto* tasks = MainGame::Task()) {
    resyncTask_ = tasks->AddTimeTask(kResyncSeconds, [this] { syncServerTime(); }, 0);
  } else {
    sl::Log::Error("TimeComponent: there is no task component; the server time is not synced again.");
  }
}

void TimeComponent::syncServerTime() {
  // Drops a planned retry, since this request takes its place, and lets Update send a due retry
  // once instead of every frame. The new requestId also makes a late answer to an earlier request
  // count for nothing.
  retryAt_ = -1.0;
  requestId = PlatformUtil::Post(PlatformUtil::TimeUrl(), std::string(kTimeRequestBody), this);
  if (requestId == 0) ScheduleRetry("the request could not be sent");
}

void TimeComponent::ScheduleRetry(const std::string& why) {
  // Offline, a request every frame would only burn the battery: wait longer
  // each time, but never give up.
  retryAt_ = Now() + retryDelay_;
  sl::Log::Error("获取服务器时间失败：" + why + "；" + sl::DoubleToShortest(retryDelay_) + " 秒后重试");
  // The doubled delay is for the next failure: waits of d, 2d and 4d follow one another up to
  // kMaxRetrySeconds, until a good answer sets the delay back.
  retryDelay_ = std::min(retryDelay_ * 2.0, kMaxRetrySeconds);
}

// Seconds left until the planned retry, or -1 when none is planned, which a negative retryAt_
// marks.
double TimeComponent::PendingRetryIn() const { return retryAt_ < 0 ? -1.0 : retryAt_ - Now(); }

void TimeComponent::Update(double, double) {
  if (retryAt_ >= 0 && Now() >= retryAt_) syncServerTime();
}

void TimeComponent::OnSuccess(const sl::GameEventArgs& e) {
  const auto& reply = static_cast<const WebRequestSuccessEventArgs&>(e);
  // The event pool brings the answers to other web requests here too, so the serial must match.
  // Zero marks a request that was not sent and must not match anything.
  if (reply.SerialId != requestId || requestId == 0) return;
  auto value = sl::ParseInt64(reply.WebResponseBytes);
  if (!value || *value <= 0) {
    // Before the first sync there is no server time to fall back on, so a bad answer is retried
    // soon. Later the old time keeps running and the regular re-sync is enough.
    if (!isInvokeSuccess) {
      ScheduleRetry("the answer is not a time");
    } else {
      sl::Log::Error("TimeComponent: the server time answer is not a time; the next re-sync corrects it.");
    }
    return;
  }
  // These two belong together: changing one without the other would shift the clock by the time
  // since the last sync.
  serverTime = *value;
  syncTime = Now();
  retryDelay_ = kFirstRetrySeconds;
  retryAt_ = -1.0;
  sl::Log::Info("服务器时间：" + CurrentTime().Format("yyyy-MM-dd HH:mm:ss.fff"));
  // A re-sync only corrects the clock; the day check and the event below belong to the first
  // success.
  if (isInvokeSuccess) return;
  isInvokeSuccess = true;
  if (!dayCheckStarted_) {
    dayCheckStarted_ = true;
    lastTime = CurrentTime();
    // Today is noted as already seen, so the first check does not report it as a new day.
    lastDay_ = sl::LocalDayNumber(CurrentTimeStamp(), TimeZone());
    if (auto* tasks = MainGame::Task()) {
      dayTask_ = tasks->AddTimeTask(kDayCheckSeconds, [this] { CheckNewDay(); }, 0);
    } else {
      sl::Log::Error("TimeComponent: there is no task component; the day change is not checked.");
    }
  }
  if (auto* pool = PoolOf(*this)) pool->Fire(std::make_shared<TimeSyncSuccessEventArgs>(), this);
}

void TimeComponent::OnFailure(const sl::GameEventArgs& e) {
  const auto& failure = static_cast<const WebRequestFailureEventArgs&>(e);
  if (failure.SerialId != requestId || requestId == 0) return;
  // Unlike an unreadable answer, a failed request is retried even after the first sync.
  ScheduleRetry(failure.ErrorMessage);
}

void TimeComponent::CheckNewDay() {
  const int64_t now = CurrentTimeStamp();
  const int64_t day = sl::LocalDayNumber(now, TimeZone());
  lastTime = sl::DateTime::FromUnixMs(now, TimeZone());
  // Once per new day: a re-sync that moves the clock back over midnight does
  // not make the same day new again.
  if (day <= lastDay_) return;
  // Taken over before the event fires. If several days passed between two checks, as from day 100
  // to 103, one event covers them all.
  lastDay_ = day;
  if (auto* pool = PoolOf(*this)) pool->Fire(std::make_shared<TimeNewDayEventArgs>(), this);
}

// ---------------------------------------------------------------- time values

int64_t TimeComponent::CurrentTimeStamp() const {
  if (serverTime == 0) return DeviceNowMs();
  // Counts from the running time, not the device's date: synced at 1700000000000 with Now() at
  // 12.5, a call at 14.75 adds 2250 ms. The lower bound keeps the result from falling below the
  // server's own value.
  const double elapsed = std::max(0.0, Now() - syncTime);
  return serverTime + static_cast<int64_t>(std::floor(elapsed * 1000.0));
}

sl::DateTime TimeComponent::CurrentTime() const { return sl::DateTime::FromUnixMs(CurrentTimeStamp(), TimeZone()); }

sl::DateTime TimeComponent::ChangeTimeType(int64_t time) const {
  return sl::DateTime::FromUnixMs(originTime + time, TimeZone());
}

std::vector<int> TimeComponent::GetCountDown(int secondCount) {
  // Smallest unit first: seconds, minutes, hours, days. 93784 gives 4, 3, 2, 1; the days are not
  // wrapped.
  return {secondCount % 60, secondCount / 60 % 60, secondCount / 3600 % 24, secondCount / 86400};
}

std::string TimeComponent::GetRemainTime(int64_t end) const {
  const int64_t span = end - CurrentTimeStamp();
  if (span < 0) return "0秒";
  // The largest unit that fits picks the pattern, so no text starts with a zero unit: 65000 ms
  // skips days and hours and is shown in minutes and seconds. From a day up, minutes and seconds
  // are left out.
  if (span >= kMsPerDay) return std::to_string(span / kMsPerDay) + "天 " + sl::FormatDuration(span, "h'小时'");
  if (span >= 3600000) return sl::FormatDuration(span, "h'小时'm'分钟's'秒'");
  if (span >= 60000) return sl::FormatDuration(span, "m'分钟's'秒'");
  return sl::FormatDuration(span, "s\\秒");
}

std::string TimeComponent::GetTimeInterval(int64_t timeStamp) const {
  const int64_t nowMs = CurrentTimeStamp();
  if (timeStamp > nowMs) return {};
  const sl::DateTime then = ChangeTimeType(timeStamp);
  const sl::DateTime now = sl::DateTime::FromUnixMs(nowMs, TimeZone());
  // Compares calendar fields, not elapsed time: 10:59 seen from 11:01 of the same day counts as
  // one hour ago. The order matters, since a field says something only once all larger ones are
  // equal.
  if (int d = now.Year - then.Year; d > 0) return std::to_string(d) + "年前";
  if (int d = now.Month - then.Month; d > 0) return std::to_string(d) + "个月前";
  if (int d = now.Day - then.Day; d > 0) return std::to_string(d) + "天前";
  if (int d = now.Hour - then.Hour; d > 0) return std::to_string(d) + "小时前";
  if (int d = now.Minute - then.Minute; d > 0) return std::to_string(d) + "分钟前";
  return "刚刚";
}

}  // namespace game
