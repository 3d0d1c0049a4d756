#include "game/schedule/ScheduleProfile.h"

#include "game/tools/TextCodec.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"

namespace game {

namespace {

// "key,item,item|key": an entry with no items is its key alone.
std::string ListDicToString(const OrderedDictionary<int, std::vector<int>>& dic) {
  std::string out;
  bool first = true;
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

}  // namespace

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

void ScheduleProfile::BeforeSave() {
  StrfinshSchedule = TextCodec::DicToString(finshSchedule);
  StrfinshScheduleTime = TextCodec::DicToString(finshScheduletime);
  StrscheduleFinshEnd = ListDicToString(scheduleFinshEnd);
  StrscheduleFinshSec = ListDicToString(scheduleFinshSec);
}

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
