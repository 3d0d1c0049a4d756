/*
 * Keeps the feed's lists and finish index in memory and converts them to and from the text fields
 * that are stored. A reported event goes through the feed module, which picks the post; this
 * record then appends it, raises the counter, fires the red dot event and saves. Pages are cut
 * from the end of the list because new posts are appended there. The index writer and reader rely
 * on keys of exactly five parts and must be changed together.
 */
#include "game/social/FriendCircleProfile.h"

#include <optional>

#include "game/data/UserDataType.h"
#include "game/reddot/RedDotEvents.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/shell/ModuleComponent.h"
#include "game/shell/TimeComponent.h"
#include "game/social/FriendCircleModule.h"
#include "game/tools/TextCodec.h"
#include "platform/framework/EventPool.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"

namespace game {

// Only the text fields are listed in Fields, so list changes made since the last save would be
// lost without this step.
void FriendCircleProfile::BeforeSave() {
  FansCommentData = TextCodec::ListToString(FansCommentDataList);
  SecEndingData = TextCodec::ListToString(SecEndingDataList);
  FinishTongGao = FinishIndexToString(finishTongGaoDic);
}

// The two id lists are replaced by the stored text, while the index is merged: a minute already in
// memory keeps its own ids.
void FriendCircleProfile::AfterSerialize() {
  FansCommentDataList = TextCodec::StringToList<int>(FansCommentData);
  SecEndingDataList = TextCodec::StringToList<int>(SecEndingData);
  // The index is rebuilt from the schedule record before every display; the
  // stored text only fills it in between.
  for (auto& [key, ids] : FinishIndexFromString(FinishTongGao)) {
    if (!finishTongGaoDic.Contains(key)) finishTongGaoDic.Set(key, ids);
  }
}

// With type true the function calls itself once with false, even when no ending post was due. One
// report can thus add two posts, the ending first, and the second call ends the recursion.
void FriendCircleProfile::AddFansCommentData(int firstId, int secondId, int thirdId, bool type) {
  auto* modules = MainGame::Module();
  FriendCircleModule* module = modules ? modules->GetModule<FriendCircleModule>() : nullptr;
  if (!module) {
    sl::Log::Warning("FriendCircleProfile: there is no feed module; no post is added.");
    return;
  }
  int id = 0;
  // Passing *this makes the check use this very record instead of looking one up in the store.
  if (module->ChickFansCommentIsAdd(firstId, secondId, thirdId, type, id, *this)) {
    if (const BigEventsPrototype* row = module->GetBigEventsDataById(id)) {
      AddActivityCount(module->DrawActivity(*row));
    }
    FansCommentDataList.push_back(id);
    // The event and the save follow the append, so both see the new post.
    if (auto* events = MainGame::Event()) events->Fire(std::make_shared<RedDotOpenEventArgs>(10), this);
    if (auto* store = MainGame::GetSvrData()) store->Save(UserDataType::FriendCircleProfile);
  }
  if (type) AddFansCommentData(firstId, secondId, thirdId, false);
}

std::vector<int> FriendCircleProfile::GetOnePageFansCommentData(int pageDataCount, int page) const {
  std::vector<int> out;
  const int n = static_cast<int>(FansCommentDataList.size());
  if (page <= 0 || pageDataCount <= 0 || n == 0) return out;
  // With 7 posts and pages of 3, page 1 runs from index 6 to 4 and page 2 from 3 to 1. Page 3
  // starts at 0 and its end of -2 is raised to 0, giving one post. Page 4 starts at -3 and stays
  // empty.
  const int first = n - pageDataCount * (page - 1) - 1;
  int last = n - pageDataCount * page;
  if (last < 0) last = 0;
  for (int i = first; i >= last && i >= 0; --i) out.push_back(FansCommentDataList[static_cast<size_t>(i)]);
  return out;
}

void FriendCircleProfile::AddSecEndingData(int firstId) {
  for (int id : SecEndingDataList) {
    if (id == firstId) return;
  }
  SecEndingDataList.push_back(firstId);
}

std::string FriendCircleProfile::MinuteKey(int64_t unixMs) {
  sl::DateTime t;
  if (auto* time = MainGame::Time()) {
    t = time->ChangeTimeType(unixMs);
  } else {
    t = sl::DateTime::FromUnixMs(unixMs, 0);
  }
  return std::to_string(t.Year) + "|" + std::to_string(t.Month) + "|" + std::to_string(t.Day) + "|" +
         std::to_string(t.Hour) + "|" + std::to_string(t.Minute);
}

// Only adds: existing minutes and ids stay, and repeating the same list changes nothing. Negative
// times are skipped.
void FriendCircleProfile::RefreshFinishTongGaoDic(const FinishedList& finished,
                                                  const std::function<std::string(int64_t)>& localMinute) {
  for (const auto& [id, ms] : finished) {
    if (ms < 0) continue;
    const std::string key = localMinute ? localMinute(ms) : MinuteKey(ms);
    std::vector<int>* ids = finishTongGaoDic.Find(key);
    if (!ids) {
      finishTongGaoDic.Set(key, {id});
      continue;
    }
    bool present = false;
    for (int x : *ids) present = present || x == id;
    if (!present) ids->push_back(id);
  }
}

// Key 1|2|3|4|5 with ids 7 and 8, then key 1|2|3|4|6 with id 9, gives "1|2|3|4|5,7|8|1|2|3|4|6,9".
std::string FriendCircleProfile::FinishIndexToString(const OrderedDictionary<std::string, std::vector<int>>& index) {
  std::string out;
  bool first = true;
  for (const auto& [key, ids] : index) {
    if (!first) out.push_back('|');
    first = false;
    out += key;
    out.push_back(',');
    out += TextCodec::ListToString(ids);
  }
  return out;
}

OrderedDictionary<std::string, std::vector<int>> FriendCircleProfile::FinishIndexFromString(const std::string& text) {
  OrderedDictionary<std::string, std::vector<int>> out;
  if (text.empty()) return out;
  auto parts = TextCodec::Split(text, '|');
  // Each entry is four key parts, then "minute,firstId", then more ids; the
  // next entry begins four parts before the next part holding a comma.
  std::vector<size_t> commaAt;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].find(',') != std::string_view::npos) commaAt.push_back(i);
  }
  auto fail = [&](const char* why) {
    sl::Log::Warning(std::string("FriendCircleProfile: the stored finish index is malformed (") + why +
                     "); it is rebuilt from the schedule record.");
  };
  // The first key fills parts 0 to 3, so its minute and comma must be in part 4.
  if (commaAt.empty() || commaAt[0] != 4) {
    fail("no first entry");
    return out;
  }
  for (size_t e = 0; e < commaAt.size(); ++e) {
    const size_t c = commaAt[e];
    // For the text "1|2|3|4|5,7|8|1|2|3|4|6,9" the commas are in parts 4 and 10. The first entry
    // therefore ends before part 6, and part 5 is its second id. Later commas lie above 4, so
    // subtracting 4 cannot wrap around.
    const size_t end = e + 1 < commaAt.size() ? commaAt[e + 1] - 4 : parts.size();
    if (c < 4 || end < c + 1 || (e + 1 < commaAt.size() && commaAt[e + 1] < c + 5)) {
      fail("entries overlap");
      return out;
    }
    std::string_view tail = parts[c];
    const size_t comma = tail.find(',');
    std::string_view minute = tail.substr(0, comma);
    std::string_view firstId = tail.substr(comma + 1);
    std::string key;
    for (size_t k = c - 4; k < c; ++k) {
      if (!sl::ParseInt(parts[k])) {
        fail("a date part is not a number");
        return out;
      }
      key += std::string(parts[k]) + "|";
    }
    if (!sl::ParseInt(minute)) {
      fail("a minute is not a number");
      return out;
    }
    key += std::string(minute);
    std::vector<int> ids;
    // False means only that the text is no number; a duplicate is dropped and still counts as
    // read.
    auto addId = [&](std::string_view t) {
      auto id = sl::ParseInt(t);
      if (!id) return false;
      bool present = false;
      for (int x : ids) present = present || x == *id;
      if (!present) ids.push_back(*id);
      return true;
    };
    // Nothing after the comma is allowed and adds no id, so an entry can have an empty list.
    if (!firstId.empty() && !addId(firstId)) {
      fail("an id is not a number");
      return out;
    }
    for (size_t k = c + 1; k < end; ++k) {
      if (!addId(parts[k])) {
        fail("an id is not a number");
        return out;
      }
    }
    // An entry is stored only once all of it has been read, so a fault drops that entry and those
    // after it but keeps the earlier ones.
    out.Set(key, std::move(ids));
  }
  return out;
}

}  // namespace game
