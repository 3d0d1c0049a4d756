#pragma once
// What the schedule feature remembers between runs, record 4: the board's
// pool, its refresh and pity counters, the pending emergency, the schedule
// in progress and the history of finished schedules, sections and end
// points. Every time field is Unix milliseconds on the server-corrected clock.
//
// The four dictionaries are carried by text fields (BeforeSave writes them,
// AfterSerialize reads them back):
//   StrfinshSchedule, StrfinshScheduleTime   key,value|key,value
//   StrscheduleFinshEnd, StrscheduleFinshSec key,item,item|key   (a key alone: no items)
// A malformed entry in a stored text is skipped with a log line; the rest of
// the record is kept.
#include <cstdint>
#include <string>
#include <vector>

#include "game/data/BaseUserData.h"
#include "game/tools/OrderedDictionary.h"

namespace game {

class ScheduleProfile final : public UserData<ScheduleProfile> {
 public:
  // The empty pool slot.
  static constexpr int kEmptyPoolSlot = -999;

  ScheduleProfile() = default;

  // Schedule id to the end point its last section was most recently finished with.
  OrderedDictionary<int, int> finshSchedule;
  std::string StrfinshSchedule;
  // Schedule id to the time of its first finish.
  OrderedDictionary<int, int64_t> finshScheduletime;
  std::string StrfinshScheduleTime;
  // Entries 0 to 2 the work slots, entry 3 the course slot.
  std::vector<int> schedulePool;
  bool bIsRefSchedulePool = false;
  // Schedule id to the end points reached, each once, in order of first reach.
  OrderedDictionary<int, std::vector<int>> scheduleFinshEnd;
  std::string StrscheduleFinshEnd;
  // Schedule id to the sections finished, each once.
  OrderedDictionary<int, std::vector<int>> scheduleFinshSec;
  std::string StrscheduleFinshSec;
  std::vector<int> pointList;
  std::vector<std::string> S_Comment;
  int RefTimes = -1;
  int64_t NextRefSchedulepoolTimes = -1;
  int NotBrushOutNums = -1;
  int EmergencyId = -1;
  int64_t EmergencyEndTime = -1;
  int64_t EmergencyStartTime = -1;
  int curScheduleId = -1;
  int curScheduleSecId = -1;
  int curCourseId = -1;
  int Sch_S = -1;
  int Sch_A = -1;
  int Sch_C = -1;

  template <class V>
  void Fields(V& v) {
    v("Version", Version);
    v("StrfinshSchedule", StrfinshSchedule);
    v("StrfinshScheduleTime", StrfinshScheduleTime);
    v("schedulePool", schedulePool);
    v("bIsRefSchedulePool", bIsRefSchedulePool);
    v("StrscheduleFinshEnd", StrscheduleFinshEnd);
    v("StrscheduleFinshSec", StrscheduleFinshSec);
    v("pointList", pointList);
    v("S_Comment", S_Comment);
    v("RefTimes", RefTimes);
    v("NextRefSchedulepoolTimes", NextRefSchedulepoolTimes);
    v("NotBrushOutNums", NotBrushOutNums);
    v("EmergencyId", EmergencyId);
    v("EmergencyEndTime", EmergencyEndTime);
    v("EmergencyStartTime", EmergencyStartTime);
    v("curScheduleId", curScheduleId);
    v("curScheduleSecId", curScheduleSecId);
    v("curCourseId", curCourseId);
    v("Sch_S", Sch_S);
    v("Sch_A", Sch_A);
    v("Sch_C", Sch_C);
  }

  UserDataType Key() const override { return UserDataType::ScheduleProfile; }
  void NewData() override;
  void CheckNewAdd() override { NewData(); }
  void BeforeSave() override;
  void AfterSerialize() override;
  // The emergency's countdown does not run while the game is closed: its end
  // moves on by the time the game was away.
  bool AfterClosedTime(int64_t lastExitMs, int64_t nowMs) override;

  // ---- history ----
  // The end point the schedule was last finished with, -1 when never.
  int GetFinshScheduleByScheduleId(int scheduleId) const;
  // Stores the end point; the first finish time is kept. Saves.
  void AddFinshSchedule(int scheduleId, int schedulePointId);
  int64_t GetScheduleFinishTimeById(int id) const;
  void AddFinshSec(int scheduleId, int schedulechapId);
  void RemoveFinshSec(int scheduleId);
  int GetFinshSecCount(int scheduleid) const;
  bool GetCurChapIdIsFinishById(int scheduleId, int schedulechapId) const;
  void AddFinshEndPoint(int scheduleId, int schedulepointid);
  bool GetEndPointIdIsEnd(int scheduleId, int pointid) const;
  // No save of their own: the list goes with the record's next save.
  void UnLockPointID(const std::vector<int>& pointIds);
  void UnLockPointID(int pointID);
  bool GetCurPointHasAward(const std::vector<int>& pointIds) const;
  bool GetCurPointHasAward(int pointid) const;
  void AddCurLevelFinishTime(int level);
  // The generated audience comments of one end point of a schedule, kept in
  // S_Comment as one entry per line ("plotId,endId,line"). Set replaces the
  // end point's earlier lines; no save of its own. Get gives the lines of end
  // point `id` in order, empty when none.
  void SetS_Comment(int plotId, int endId, const std::vector<std::string>& lines);
  std::vector<std::string> GetS_Comment(int id) const;

  // ---- the board's pool ----
  // The draw: -1 the whole pool, a schedule id that schedule's slot. Neither
  // saves nor fires.
  void refSchedulePool(int scheduleid);
  // The redraw after a counted schedule was paid out.
  void RefSchedulePoolById(int scheduleid);
  // The daily refresh (due at 19:00 UTC); true when it ran.
  bool AutoRefSchedulePool();
  // The manual refresh; true when it ran (refused while a schedule is in progress).
  bool RefSchedulePool();
  // Free manual refreshes left today.
  int FreeRefreshesLeft() const;
  // Writes the pool to the log.
  void test() const;

  // The first 19:00 UTC after `now`.
  static int64_t NextDailyRefreshAfter(int64_t now);

 private:
  void Save();
};

}  // namespace game
