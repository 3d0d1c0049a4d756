/*
 * Keeps the schedule record's working state: the board's pool with its counters, and the history
 * of finished schedules. Before a save the dictionaries are turned into text, and after a load
 * they are rebuilt from it. All redraws meet in refSchedulePool, which takes -1 for the whole pool
 * or an id for one slot, and gets its weights, schedule kinds and random numbers from
 * ScheduleModule. The daily and manual refreshes update their counters first, then draw, fire the
 * event and save, so listeners see the finished pool.
 */
#include "game/schedule/ScheduleProfile.h"

#include <algorithm>
#include <string_view>

#include "game/data/IdType.h"
#include "game/data/PlayerProfile.h"
#include "game/data/ScheduleRows.h"
#include "game/schedule/ScheduleEvents.h"
#include "game/schedule/ScheduleModule.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/shell/TimeComponent.h"
#include "game/tools/TextCodec.h"
#include "game/ui/UIExtension.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/Random.h"
#include "platform/framework/EventPool.h"
#include "platform/uimanager/UIManager.h"

namespace game {

namespace {

// "key,item,item|key": an entry with no items is its key alone.
std::string ListDicToString(const OrderedDictionary<int, std::vector<int>>& dic) {
  std::string out;
  bool first = true;
  // Entries 7 with items 1 and 2, then 9 with none, give "7,1,2|9".
  for (const auto& [key, items] : dic) {
    if (!first) out.push_back('|');
    first = false;
    out += std::to_string(key);
    for (int item : items) out += "," + std::to_string(item);
  }
  return out;
}

// An entry whose key does not read is skipped, and so is an item that does
// not read; the rest of the record is kept.
void ReadListDic(const std::string& text, const char* field, OrderedDictionary<int, std::vector<int>>& dic) {
  if (text.empty()) return;
  for (std::string_view entry : TextCodec::Split(text, '|')) {
    auto parts = TextCodec::Split(entry, ',');
    auto key = sl::ParseInt(parts[0]);
    if (!key) {
      sl::Log::Warning(std::string("ScheduleProfile: an entry of ") + field + " has no key and was skipped.");
      continue;
    }
    std::vector<int> items;
    for (size_t i = 1; i < parts.size(); ++i) {
      // Empty pieces are passed over without a warning, so "7,,3" reads as key 7 with the single
      // item 3.
      if (parts[i].empty()) continue;
      auto item = sl::ParseInt(parts[i]);
      if (!item) {
        sl::Log::Warning(std::string("ScheduleProfile: an item of ") + field + " is not a number and was skipped.");
        continue;
      }
      items.push_back(*item);
    }
    dic.Set(*key, std::move(items));
  }
}

// Null when either the module component or the schedule module in it is absent, so callers must
// test the result.
ScheduleModule* FindModule() {
  auto* modules = MainGame::Module();
  return modules ? modules->GetModule<ScheduleModule>() : nullptr;
}

bool Holds(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

// A whole-pool draw that cannot fill its slots (too few candidates left, or
// weights that never reach them) stops after this many tries instead of
// spinning forever.
constexpr int kMaxDrawTries = 1000;

}  // namespace

// Lifts the -1 defaults to usable values. CheckNewAdd calls it as well, so it may touch only
// negative fields and must leave real progress alone. EmergencyId keeps -1, and a
// NextRefSchedulepoolTimes of 0 makes the first daily refresh due at once.
void ScheduleProfile::NewData() {
  if (RefTimes < 0) RefTimes = 0;
  if (NotBrushOutNums < 0) NotBrushOutNums = 0;
  if (NextRefSchedulepoolTimes < 0) NextRefSchedulepoolTimes = 0;
  if (Sch_S < 0) Sch_S = 0;
  if (Sch_A < 0) Sch_A = 0;
  if (Sch_C < 0) Sch_C = 0;
  if (EmergencyEndTime < 0) EmergencyEndTime = 0;
  if (EmergencyId < 0) EmergencyId = -1;
}

// Fields lists only the text forms of the four dictionaries, so a change to a dictionary reaches
// the stored record only through this step.
void ScheduleProfile::BeforeSave() {
  StrfinshSchedule = TextCodec::DicToString(finshSchedule);
  StrfinshScheduleTime = TextCodec::DicToString(finshScheduletime);
  StrscheduleFinshEnd = ListDicToString(scheduleFinshEnd);
  StrscheduleFinshSec = ListDicToString(scheduleFinshSec);
}

// This merges instead of replacing: keys already in the dictionaries but absent from the texts
// stay.
void ScheduleProfile::AfterSerialize() {
  // Entries read from the texts overwrite what the maps hold under the same key.
  for (const auto& [k, v] : TextCodec::ParseDataRowToDic<int, int>(StrfinshSchedule)) finshSchedule.Set(k, v);
  for (const auto& [k, v] : TextCodec::ParseDataRowToDic<int, int64_t>(StrfinshScheduleTime)) {
    finshScheduletime.Set(k, v);
  }
  ReadListDic(StrscheduleFinshEnd, "StrscheduleFinshEnd", scheduleFinshEnd);
  ReadListDic(StrscheduleFinshSec, "StrscheduleFinshSec", scheduleFinshSec);
}

}  // namespace game

namespace game {

// Without a data store the change stays in memory and nothing is reported.
void ScheduleProfile::Save() {
  if (auto* store = MainGame::GetSvrData()) store->Save(UserDataType::ScheduleProfile);
}

int ScheduleProfile::GetFinshScheduleByScheduleId(int scheduleId) const {
  const int* end = finshSchedule.Find(scheduleId);
  return end ? *end : -1;
}

void ScheduleProfile::AddFinshSchedule(int scheduleId, int schedulePointId) {
  finshSchedule.Set(scheduleId, schedulePointId);
  // Only the first finish sets the time; a replay changes just the end point above. The module's
  // clock is preferred, then the time component, and with neither the time is 0, which still
  // differs from the -1 for never finished.
  if (!finshScheduletime.Contains(scheduleId)) {
    auto* module = FindModule();
    auto* clock = MainGame::Time();
    finshScheduletime.Set(scheduleId, module ? module->Now() : clock ? clock->CurrentTimeStamp() : 0);
  }
  Save();
}

int64_t ScheduleProfile::GetScheduleFinishTimeById(int id) const {
  const int64_t* time = finshScheduletime.Find(id);
  return time ? *time : -1;
}

// The list is looked up again after Set, because the first lookup found nothing to point at. A
// section already listed is not added twice, which keeps GetFinshSecCount a count of distinct
// sections.
void ScheduleProfile::AddFinshSec(int scheduleId, int schedulechapId) {
  std::vector<int>* secs = scheduleFinshSec.Find(scheduleId);
  if (!secs) {
    scheduleFinshSec.Set(scheduleId, {});
    secs = scheduleFinshSec.Find(scheduleId);
  }
  if (!Holds(*secs, schedulechapId)) secs->push_back(schedulechapId);
  Save();
}

// Empties the list but keeps the key, so the count becomes 0 and the saved text holds the key
// alone.
void ScheduleProfile::RemoveFinshSec(int scheduleId) {
  if (std::vector<int>* secs = scheduleFinshSec.Find(scheduleId)) secs->clear();
  Save();
}

int ScheduleProfile::GetFinshSecCount(int scheduleid) const {
  const std::vector<int>* secs = scheduleFinshSec.Find(scheduleid);
  return secs ? static_cast<int>(secs->size()) : 0;
}

bool ScheduleProfile::GetCurChapIdIsFinishById(int scheduleId, int schedulechapId) const {
  const std::vector<int>* secs = scheduleFinshSec.Find(scheduleId);
  return secs && Holds(*secs, schedulechapId);
}

void ScheduleProfile::AddFinshEndPoint(int scheduleId, int schedulepointid) {
  std::vector<int>* ends = scheduleFinshEnd.Find(scheduleId);
  if (!ends) {
    scheduleFinshEnd.Set(scheduleId, {});
    ends = scheduleFinshEnd.Find(scheduleId);
  }
  if (!Holds(*ends, schedulepointid)) ends->push_back(schedulepointid);
  Save();
}

bool ScheduleProfile::GetEndPointIdIsEnd(int scheduleId, int pointid) const {
  const std::vector<int>* ends = scheduleFinshEnd.Find(scheduleId);
  return ends && Holds(*ends, pointid);
}

void ScheduleProfile::UnLockPointID(const std::vector<int>& pointIds) {
  for (int id : pointIds) UnLockPointID(id);
}

void ScheduleProfile::UnLockPointID(int pointID) {
  if (!Holds(pointList, pointID)) pointList.push_back(pointID);
}

// True as soon as one of the ids is unlocked; an empty list gives false.
bool ScheduleProfile::GetCurPointHasAward(const std::vector<int>& pointIds) const {
  return std::any_of(pointIds.begin(), pointIds.end(), [this](int id) { return Holds(pointList, id); });
}

bool ScheduleProfile::GetCurPointHasAward(int pointid) const { return Holds(pointList, pointid); }

// Every level other than S and A is counted in Sch_C. The counters must have been lifted from -1
// by NewData, or the first finish would bring them only to 0.
void ScheduleProfile::AddCurLevelFinishTime(int level) {
  if (level == static_cast<int>(IdType::Annunciate_WorkS)) {
    ++Sch_S;
  } else if (level == static_cast<int>(IdType::Annunciate_WorkA)) {
    ++Sch_A;
  } else {
    ++Sch_C;
  }
  Save();
}

namespace {

// The end point of an S_Comment entry and where its line starts; false for
// an entry that is not "plotId,endId,line".
bool CommentEntry(const std::string& entry, int& endId, size_t& lineStart) {
  // For "12,34,nice, really" the commas are at 2 and 5, so the end id is "34" and the line starts
  // at 6. Later commas belong to the line.
  const size_t first = entry.find(',');
  const size_t second = first == std::string::npos ? std::string::npos : entry.find(',', first + 1);
  if (second == std::string::npos) return false;
  const auto end = sl::ParseInt(std::string_view(entry).substr(first + 1, second - first - 1));
  if (!end) return false;
  endId = *end;
  lineStart = second + 1;
  return true;
}

}  // namespace

// Earlier lines are matched by endId alone, whatever their plotId, just as GetS_Comment looks them
// up. Empty `lines` therefore only removes, and entries that do not parse are left in place.
void ScheduleProfile::SetS_Comment(int plotId, int endId, const std::vector<std::string>& lines) {
  std::erase_if(S_Comment, [endId](const std::string& entry) {
    int id = 0;
    size_t start = 0;
    return CommentEntry(entry, id, start) && id == endId;
  });
  const std::string key = std::to_string(plotId) + "," + std::to_string(endId) + ",";
  for (const std::string& line : lines) S_Comment.push_back(key + line);
}

std::vector<std::string> ScheduleProfile::GetS_Comment(int id) const {
  std::vector<std::string> lines;
  for (const std::string& entry : S_Comment) {
    int endId = 0;
    size_t start = 0;
    if (CommentEntry(entry, endId, start) && endId == id) lines.push_back(entry.substr(start));
  }
  return lines;
}

// The order of steps matters: note the old pool, free the slots, place the tutorial schedule, draw
// the works, pad to three, add the course, then apply the pity rule to the finished pool.
void ScheduleProfile::refSchedulePool(int scheduleid) {
  sl::Log::Info("通告刷新" + std::to_string(scheduleid));
  ScheduleModule* module = FindModule();
  if (!module) {
    sl::Log::Error("ScheduleProfile: there is no schedule module; the pool is not drawn.");
    return;
  }
  const int kindS = static_cast<int>(IdType::Annunciate_WorkS);
  const int kindCourse = static_cast<int>(IdType::Annunciate_Course);

  // Taken before the pool is changed, so the draw can avoid repeating these ids. S schedules are
  // left out and may come up again at once.
  std::vector<int> oldNotS;
  for (int id : schedulePool) {
    const int kind = module->GetScheduleType(id);
    if (kind != 0 && kind != kindS) oldNotS.push_back(id);
  }

  int slot = -1;
  bool drawCourse = false;
  bool courseSlotOnly = false;
  const bool whole = scheduleid == -1;
  if (whole) {
    // The schedule in progress goes back in first, so it fills one of the three work slots and
    // cannot be drawn a second time.
    const bool keepCurrent = curScheduleId != -1 && Holds(schedulePool, curScheduleId);
    schedulePool.clear();
    if (keepCurrent) schedulePool.push_back(curScheduleId);
    drawCourse = true;
  } else {
    auto it = std::find(schedulePool.begin(), schedulePool.end(), scheduleid);
    if (it != schedulePool.end()) {
      // The index is remembered so the replacement lands in the same place. A course frees only
      // the course slot, and the work draw is then skipped.
      slot = static_cast<int>(it - schedulePool.begin());
      schedulePool.erase(it);
      courseSlotOnly = module->GetScheduleType(scheduleid) == kindCourse;
      drawCourse = courseSlotOnly;
    } else {
      sl::Log::Error("schedulePool is not found schedule by scheduleid" + std::to_string(scheduleid));
    }
  }

  PlayerProfile* player = module->Player();
  // With no player the step counts as past the tutorial, so the tutorial schedule is not forced
  // in. When it is, it takes one work slot and the draw fills the others.
  const int guideStep = player ? player->GetIntValue(IdType::CurrentGuideId) : ScheduleModule::kTutorialLastStep + 1;
  if (guideStep <= ScheduleModule::kTutorialLastStep && !Holds(schedulePool, ScheduleModule::kTutorialScheduleId)) {
    schedulePool.insert(schedulePool.begin(), ScheduleModule::kTutorialScheduleId);
  }

  sl::Random& rng = module->Rng();
  const auto& weights = module->GetScheduleWeightPool();
  const size_t n = weights.size();
  // Only the first insertion uses the remembered slot. Resetting it sends later ones to the end
  // and lets the draw loop finish.
  auto insertAtSlot = [&](int id) {
    if (slot >= 0 && slot <= static_cast<int>(schedulePool.size())) {
      schedulePool.insert(schedulePool.begin() + slot, id);
    } else {
      schedulePool.push_back(id);
    }
    slot = -1;
  };
  if (!courseSlotOnly) {
    if (n < 3) {
      // Too few to draw among: every candidate not yet in the pool goes in.
      for (const auto& [id, range] : weights) {
        if (!Holds(schedulePool, id)) insertAtSlot(id);
      }
    } else {
      int tries = 0;
      // Size alone is not enough for a single slot: removing 12 from [11, 12, 13, 20] leaves three
      // entries, yet slot is 1 and one draw is still needed, giving [11, new, 13, 20].
      while (slot != -1 || schedulePool.size() < 3) {
        if (++tries > kMaxDrawTries) {
          sl::Log::Warning("ScheduleProfile: the work draw found no further candidate after " +
                           std::to_string(kMaxDrawTries) + " tries; the rest stays empty.");
          break;
        }
        const int r = rng.Range(0, ScheduleModule::kDrawScale);
        for (const auto& [id, range] : weights) {
          // Both ends of a range belong to it, and the first range holding r decides. With ranges
          // 0 to 39 and 40 to 99, r = 40 takes the second. A refused candidate, or an r in no
          // range, costs one try.
          if (r < range.first || r > range.second) continue;
          // Old ids are refused only from six candidates up: excluding three old works then still
          // leaves three to draw.
          const bool refused = Holds(schedulePool, id) || (n >= 6 && Holds(oldNotS, id));
          if (!refused) insertAtSlot(id);
          break;
        }
      }
    }
  }

  // Padding comes before the course so that a whole draw puts the course at index 3 even when
  // works are short: one work found gives [id, -999, -999, course].
  while (schedulePool.size() < 3) {
    if (slot != -1) {
      insertAtSlot(kEmptyPoolSlot);
    } else {
      schedulePool.push_back(kEmptyPoolSlot);
    }
  }

  if (drawCourse) {
    const auto& courses = module->GetCoursePool();
    // An empty course pool yields the empty slot, so no index is drawn from an empty list.
    const int course = courses.empty() ? kEmptyPoolSlot : courses[rng.Index(courses.size())];
    if (slot >= 0 && slot <= static_cast<int>(schedulePool.size())) {
      schedulePool.insert(schedulePool.begin() + slot, course);
    } else {
      schedulePool.push_back(course);
    }
  }

  // Only whole draws count towards pity; replacing one slot leaves the counter alone. Any S
  // schedule in the pool sets it back to 0. With a threshold of 10, the tenth whole draw in a row
  // without one triggers the rule.
  if (whole) {
    if (NotBrushOutNums < 0) NotBrushOutNums = 0;
    ++NotBrushOutNums;
    for (int id : schedulePool) {
      if (module->GetScheduleType(id) == kindS) NotBrushOutNums = 0;
    }
    const int threshold = module->TipsValue(ScheduleModule::kTipsPityThreshold);
    const auto& baoDi = module->BaoDiRows();
    // A missing threshold (0) turns the pity rule off rather than firing it on
    // every draw.
    if (threshold > 0 && NotBrushOutNums >= threshold && !baoDi.empty()) {
      // Only rows not already in the pool can come up, so the pick ends
      // even when every pity schedule is there already.
      std::vector<int> open;
      for (const BaoDiPrototype* row : baoDi) {
        // An id found in several rows enters once, so repeats do not raise its odds.
        if (!Holds(schedulePool, row->tonggaoid) && !Holds(open, row->tonggaoid)) open.push_back(row->tonggaoid);
      }
      if (open.empty()) {
        sl::Log::Warning("ScheduleProfile: every pity schedule is in the pool already; nothing is forced.");
      } else {
        schedulePool[0] = open[rng.Index(open.size())];
      }
      // The count restarts even when nothing could be forced, so the next attempt needs a full run
      // again.
      NotBrushOutNums = 0;
    }
  }
  test();
}

void ScheduleProfile::test() const {
  sl::Log::Info("not S ref num: " + std::to_string(NotBrushOutNums));
  std::string line = "schedulePool  ";
  for (int id : schedulePool) line += "scheduleID:" + std::to_string(id) + "  ";
  sl::Log::Info(line);
}

// Does nothing while curScheduleId is set, so the finished schedule must be cleared from it first.
// NPC and random kinds cause no redraw.
void ScheduleProfile::RefSchedulePoolById(int scheduleid) {
  if (curScheduleId != -1) return;
  ScheduleModule* module = FindModule();
  if (!module) {
    sl::Log::Error("ScheduleProfile: there is no schedule module; the slot is not redrawn.");
    return;
  }
  const int kind = module->GetScheduleType(scheduleid);
  if (kind == static_cast<int>(IdType::Annunciate_NPC) || kind == static_cast<int>(IdType::Annunciate_Random)) return;
  if (kind == static_cast<int>(IdType::Annunciate_WorkS) || kind == static_cast<int>(IdType::Annunciate_WorkA)) {
    module->RefSchedulePool();
  }
  // A schedule that can be drawn again must start with no finished sections. This saves before the
  // draw; the new pool itself goes with the record's next save.
  if (module->GetScheduleWeightPool().Contains(scheduleid)) RemoveFinshSec(scheduleid);
  refSchedulePool(scheduleid);
}

int64_t ScheduleProfile::NextDailyRefreshAfter(int64_t now) {
  constexpr int64_t kDay = 86400000LL;
  constexpr int64_t kRefreshAt = 68400000LL;
  int64_t dayStart = now - now % kDay;
  // The remainder is negative for times before 1970 and the subtraction then rounds up, so a day
  // is taken off: -1 gives a day start of -86400000, not 0.
  if (now % kDay < 0) dayStart -= kDay;
  // The result is strictly later than now. At exactly 68400000 (19:00) it is 154800000, the next
  // day's 19:00.
  return now < dayStart + kRefreshAt ? dayStart + kRefreshAt : dayStart + kDay + kRefreshAt;
}

bool ScheduleProfile::AutoRefSchedulePool() {
  ScheduleModule* module = FindModule();
  const int64_t now = module ? module->Now() : (MainGame::Time() ? MainGame::Time()->CurrentTimeStamp() : 0);
  if (now < NextRefSchedulepoolTimes) return false;
  // Counted from now, not from the missed time, so several days away lead to one refresh only.
  NextRefSchedulepoolTimes = NextDailyRefreshAfter(now);
  RefTimes = 0;
  refSchedulePool(-1);
  if (auto* events = MainGame::Event()) events->Fire<SchedulePoolRefEventArgs>(this);
  Save();
  return true;
}

bool ScheduleProfile::RefSchedulePool() {
  if (curScheduleId != -1) {
    if (auto* ui = MainGame::UI()) {
      DialogParams params;
      params.Mode = 1;
      params.Title = "提示";
      params.Message = "请先完成通告再进行刷新！";
      params.ConfirmText = "确定";
      UIExtension::OpenDialog(*ui, std::move(params));
    }
    return false;
  }
  // A refused request returns before this point, so it uses up no free refresh.
  if (RefTimes < 0) RefTimes = 0;
  ++RefTimes;
  refSchedulePool(-1);
  if (auto* events = MainGame::Event()) events->Fire<SchedulePoolRefEventArgs>(this);
  Save();
  return true;
}

int ScheduleProfile::FreeRefreshesLeft() const {
  ScheduleModule* module = FindModule();
  const int free = module ? module->TipsValue(ScheduleModule::kTipsFreeRefreshes) : 0;
  // Never negative: 3 free with 5 used gives 0, and an unset RefTimes of -1 counts as none used.
  return std::max(0, free - std::max(0, RefTimes));
}

bool ScheduleProfile::AfterClosedTime(int64_t lastExitMs, int64_t nowMs) {
  // An emergency already over at exit, or an end time of 0, is left as it is; true tells the
  // caller the end was moved.
  if (lastExitMs >= EmergencyEndTime) return false;
  // With no start stored, the time left at exit is kept: exit 1000, end 5000 and now 20000 give
  // 24000, still 4000 ahead.
  const int64_t start = EmergencyStartTime == -1 ? lastExitMs : EmergencyStartTime;
  EmergencyEndTime = EmergencyEndTime - start + nowMs;
  return true;
}

}  // namespace game
