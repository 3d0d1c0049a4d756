#pragma once
// The daily friend visits, record 10: visits made since the last reset, the
// friends visited, and when the next reset falls (Unix ms, server-corrected).
#include <cstdint>
#include <vector>

#include "game/data/BaseUserData.h"

namespace game {

class FriendListProfile final : public UserData<FriendListProfile> {
 public:
  // Visits allowed per reset period.
  static constexpr int kDailyVisitLimit = 10;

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
};

}  // namespace game
