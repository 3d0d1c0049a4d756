/*
 * Decides when the daily visits reset and whether a friend can still be visited. RefVisitTimes
 * passes the clock's time to RefVisitTimesAt, which clears the count and the list once
 * NextRefvisitTimes is reached, then posts and saves. CanVisit, VisitsLeft and AddVisit don't look
 * at the clock, so the reset check has to run before them.
 */
#include "game/social/FriendListProfile.h"

#include <algorithm>
#include <memory>

#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/shell/TimeComponent.h"
#include "platform/core/Log.h"
#include "platform/framework/EventPool.h"

namespace game {

int64_t FriendListProfile::NextResetAfter(int64_t nowMs) {
  // Floor division, so a clock before 1970 still lands on a 19:00 UTC.
  int64_t midnight = nowMs - (((nowMs % kDayMs) + kDayMs) % kDayMs);
  int64_t d = midnight + kResetOffsetMs;
  // At exactly 19:00 d equals nowMs, so a day is added and the same moment can't reset twice.
  if (d <= nowMs) d += kDayMs;
  return d;
}

bool FriendListProfile::RefVisitTimesAt(int64_t nowMs) {
  if (nowMs < NextRefvisitTimes) return false;
  NextRefvisitTimes = NextResetAfter(nowMs);
  visitTimes = 0;
  visitList.clear();
  return true;
}

void FriendListProfile::RefVisitTimes() {
  auto* clock = MainGame::Time();
  if (!clock) {
    sl::Log::Error("FriendListProfile: there is no clock; the daily visits are not reset.");
    return;
  }
  if (!RefVisitTimesAt(clock->CurrentTimeStamp())) return;
  if (auto* pool = MainGame::Event()) pool->Fire(std::make_shared<VisitTimesRefEventArgs>(), this);
  if (auto* store = MainGame::GetSvrData()) {
    store->Save(UserDataType::FriendListProfile);
  } else {
    sl::Log::Error("FriendListProfile: there is no player-data store; the reset is not saved.");
  }
}

bool FriendListProfile::CanVisit(int uid) const {
  return visitTimes < kDailyVisitLimit && std::find(visitList.begin(), visitList.end(), uid) == visitList.end();
}

// The inner max reads an unset -1 as no visits, giving 10 left, not 11.
int FriendListProfile::VisitsLeft() const { return std::max(0, kDailyVisitLimit - std::max(0, visitTimes)); }

bool FriendListProfile::AddVisit(int uid) {
  if (!CanVisit(uid)) return false;
  ++visitTimes;
  visitList.push_back(uid);
  return true;
}

}  // namespace game
