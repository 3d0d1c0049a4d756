#pragma once
// The fans' feed: which fan post a schedule run brings (BigEvents rows by
// schedule, section and ending), the scripted replies (BigEventsPlus), and
// the work and role of a schedule (ScheduleRole) for the portfolio. The log
// itself lives in FriendCircleProfile (record 9).
#include <functional>
#include <vector>

#include "game/shell/BaseModule.h"
#include "game/tools/OrderedDictionary.h"

namespace sl {
class DataTableManager;
class Random;
}  // namespace sl

namespace game {

class BigEventsPrototype;
class BigEventsPlusPrototype;
class ScheduleRolePrototype;
class FriendCircleProfile;

class FriendCircleModule : public BaseModule {
 public:
  // At main-game entry: indexes the tables, binds record 9 and brings its
  // finish-minute index up to date from the schedule record.
  void Init();

  // Whether a post is due for (schedule, section, point, ending flag); on
  // true `id` is the post. An ending post also enters the schedule into the
  // record's ending list.
  bool ChickFansCommentIsAdd(int firstId, int secondId, int thirdId, bool type, int& id, FriendCircleProfile& profile);
  bool ChickFansCommentIsAdd(int firstId, int secondId, int thirdId, bool type, int& id);
  const BigEventsPrototype* GetBigEventsDataById(int id) const;
  // Null (logged) when the reply row is missing.
  const BigEventsPlusPrototype* GetBigEventsPlusDataById(int id) const;
  const ScheduleRolePrototype* GetScheduleRoleDataByFirstId(int firstId) const;
  // The interaction amount of a post: uniform over its bounds, both included;
  // bounds given the wrong way round are swapped.
  int DrawActivity(const BigEventsPrototype& row);

  FriendCircleProfile* Profile() const;

  // ---- connections (tests, tools); MainGame's when unset ----
  void SetTables(const sl::DataTableManager* tables) { tables_ = tables; }
  void SetRandom(sl::Random* random) { random_ = random; }
  // The finished S-class schedules with their first finish times (Unix ms),
  // in the finished index's order; boot connects it to the schedule feature.
  using FinishedSource = std::function<std::vector<std::pair<int, int64_t>>()>;
  static FinishedSource& FinishedSchedules();
  // Refreshes the record's finish-minute index from FinishedSchedules.
  void RefreshFinishTongGaoDic();

 private:
  void Index();

  OrderedDictionary<int, std::vector<const BigEventsPrototype*>> bigEventsDic;
  OrderedDictionary<int, const ScheduleRolePrototype*> scheduleRoleDic;
  const sl::DataTableManager* tables_ = nullptr;
  sl::Random* random_ = nullptr;
  bool indexed_ = false;
};

}  // namespace game
