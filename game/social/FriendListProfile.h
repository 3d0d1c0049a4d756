#pragma once
// The daily friend visits, record 10: visits made since the last reset, the
// friends visited, and when the next reset falls (Unix ms, server-corrected).
//
// A reset period runs from one 19:00 UTC (03:00 in UTC+8) to the next. The
// reset is lazy: it happens on the first RefVisitTimes call at or after
// NextRefvisitTimes, so visits made after the reset moment but before that
// call are cleared with the rest.
#include <cstdint>
#include <vector>

#include "game/data/BaseUserData.h"
#include "platform/framework/GameEventArgs.h"

namespace game {

// Posted after a daily reset of the visits record (no payload).
class VisitTimesRefEventArgs final : public sl::GameEvent<VisitTimesRefEventArgs> {};

class FriendListProfile final : public UserData<FriendListProfile> {
 public:
  // Visits allowed per reset period.
  static constexpr int kDailyVisitLimit = 10;
  static constexpr int64_t kDayMs = 86400000;
  // The reset moment's offset after a UTC midnight: 19:00 UTC.
  static constexpr int64_t kResetOffsetMs = 68400000;

  FriendListProfile() = default;

  int visitTimes = -1;
  int64_t NextRefvisitTimes = -1;
  // The UID of each friend visited since the last reset, in visit order.
  std::vector<int> visitList;

  template <class V>
  void Fields(V& v) {
    v("Version", Version);
    v("visitTimes", visitTimes);
    v("NextRefvisitTimes", NextRefvisitTimes);
    v("visitList", visitList);
  }

  UserDataType Key() const override { return UserDataType::FriendListProfile; }
  void NewData() override {
    if (visitTimes < 0) visitTimes = 0;
    if (NextRefvisitTimes < 0) NextRefvisitTimes = 0;
  }
  void CheckNewAdd() override { NewData(); }

  // The daily reset check against the server-corrected clock: resets,
  // posts VisitTimesRefEventArgs and saves the record when due.
  void RefVisitTimes();
  // The same at a given moment; true when the reset happened (the caller
  // then posts and saves).
  bool RefVisitTimesAt(int64_t nowMs);
  // The first 19:00 UTC strictly after `nowMs`.
  static int64_t NextResetAfter(int64_t nowMs);

  // Whether the friend may be visited now: visits left and not yet visited.
  bool CanVisit(int uid) const;
  // Visits left in this period (never below 0).
  int VisitsLeft() const;
  // Counts one visit of the friend; false (nothing counted) when not allowed.
  bool AddVisit(int uid);
};

}  // namespace game
