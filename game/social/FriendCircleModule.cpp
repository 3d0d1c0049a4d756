/*
 * Builds lookups from the BigEvents and ScheduleRole tables and decides from them which fan post,
 * if any, a schedule event brings. ChickFansCommentIsAdd searches the rows of one schedule and
 * checks the hit against the record's own lists, so a post is not handed out twice. It enters an
 * ending in the record, but appending the post id and saving stay with the caller. The lookups
 * must exist before a search, so it builds them itself when Init has not run. Reply rows and posts
 * by id are read straight from their tables.
 */
#include "game/social/FriendCircleModule.h"

#include <algorithm>
#include <string>

#include "game/data/SocialRows.h"
#include "game/data/UserDataType.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/shell/MainGame.h"
#include "game/social/FriendCircleProfile.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/framework/DataTableManager.h"

namespace game {

namespace {

// A missing manager and a missing table both give null, so callers need one test.
template <class TRow>
const sl::DataTable<TRow>* TableOf(const sl::DataTableManager* tables) {
  return tables ? tables->GetDataTable<TRow>() : nullptr;
}

bool Holds(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

}  // namespace

// The function-local static is built on the first call, so it can be assigned at boot whatever the
// order of static initialisation. All modules share it.
FriendCircleModule::FinishedSource& FriendCircleModule::FinishedSchedules() {
  static FinishedSource source;
  return source;
}

FriendCircleProfile* FriendCircleModule::Profile() const {
  auto* store = MainGame::GetSvrData();
  return store ? store->Get<FriendCircleProfile>(UserDataType::FriendCircleProfile) : nullptr;
}

void FriendCircleModule::Init() {
  Index();
  if (!Profile()) sl::Log::Warning("FriendCircleModule: there is no feed record yet.");
  RefreshFinishTongGaoDic();
}

// Safe to run again, since both maps are cleared first. They hold pointers to table rows, not
// copies. A search indexes only once, so SetTables has to come before Init or the first search.
void FriendCircleModule::Index() {
  bigEventsDic.Clear();
  scheduleRoleDic.Clear();
  const sl::DataTableManager* tables = tables_ ? tables_ : MainGame::DataTable();
  // Ids run from 1 to the row count: a gap is a content fault, logged and skipped.
  if (const auto* posts = TableOf<BigEventsPrototype>(tables)) {
    const int count = static_cast<int>(posts->Count());
    for (int id = 1; id <= count; ++id) {
      const BigEventsPrototype* row = posts->GetDataRow(id);
      if (!row) {
        sl::Log::Error("FriendCircleModule: BigEvents has no row " + std::to_string(id) + "; it is skipped.");
        continue;
      }
      // The empty list goes in first so that Find has something to append to. Rows of one nameid
      // stay in ascending id order, which settles which one a search meets first.
      if (!bigEventsDic.Contains(row->nameid)) bigEventsDic.Set(row->nameid, {});
      bigEventsDic.Find(row->nameid)->push_back(row);
    }
  } else {
    sl::Log::Error("FriendCircleModule: the BigEvents table is not loaded; the feed stays empty.");
  }
  if (const auto* roles = TableOf<ScheduleRolePrototype>(tables)) {
    const int count = static_cast<int>(roles->Count());
    for (int id = 1; id <= count; ++id) {
      const ScheduleRolePrototype* row = roles->GetDataRow(id);
      if (!row) {
        sl::Log::Error("FriendCircleModule: ScheduleRole has no row " + std::to_string(id) + "; it is skipped.");
        continue;
      }
      // The first row of a TongGaoid wins: if rows 3 and 8 both carry 5, row 3 answers for 5.
      if (!scheduleRoleDic.Contains(row->TongGaoid)) scheduleRoleDic.Set(row->TongGaoid, row);
    }
  }
  indexed_ = true;
}

bool FriendCircleModule::ChickFansCommentIsAdd(int firstId, int secondId, int thirdId, bool type, int& id) {
  FriendCircleProfile* profile = Profile();
  id = 0;
  return profile && ChickFansCommentIsAdd(firstId, secondId, thirdId, type, id, *profile);
}

bool FriendCircleModule::ChickFansCommentIsAdd(int firstId, int secondId, int thirdId, bool type, int& id,
                                               FriendCircleProfile& profile) {
  id = 0;
  if (!indexed_) Index();
  const std::vector<const BigEventsPrototype*>* rows = bigEventsDic.Find(firstId);
  if (!rows) return false;
  const BigEventsPrototype* match = nullptr;
  for (const BigEventsPrototype* row : *rows) {
    // An ending is matched by thirdId alone and a section by secondId alone. The search stops at
    // the first match, so if that post is already in the feed, later rows are not tried.
    if (type ? row->endingid == thirdId : row->subid == secondId) {
      match = row;
      break;
    }
  }
  if (!match) return false;
  if (!type) {
    if (Holds(profile.FansCommentDataList, match->Id())) return false;
    id = match->Id();
    return true;
  }
  // Both refusals come before AddSecEndingData, so a refused ending leaves the record untouched.
  if (Holds(profile.SecEndingDataList, firstId)) return false;
  if (Holds(profile.FansCommentDataList, match->Id())) return false;
  profile.AddSecEndingData(firstId);
  id = match->Id();
  return true;
}

const BigEventsPrototype* FriendCircleModule::GetBigEventsDataById(int id) const {
  const auto* posts = TableOf<BigEventsPrototype>(tables_ ? tables_ : MainGame::DataTable());
  return posts ? posts->GetDataRow(id) : nullptr;
}

const BigEventsPlusPrototype* FriendCircleModule::GetBigEventsPlusDataById(int id) const {
  const auto* replies = TableOf<BigEventsPlusPrototype>(tables_ ? tables_ : MainGame::DataTable());
  const BigEventsPlusPrototype* row = replies ? replies->GetDataRow(id) : nullptr;
  if (!row) sl::Log::Error("FriendCircleModule: BigEventsPlus has no row " + std::to_string(id) + "; the reply is skipped.");
  return row;
}

const ScheduleRolePrototype* FriendCircleModule::GetScheduleRoleDataByFirstId(int firstId) const {
  const ScheduleRolePrototype* const* row = scheduleRoleDic.Find(firstId);
  return row ? *row : nullptr;
}

int FriendCircleModule::DrawActivity(const BigEventsPrototype& row) {
  int low = row.Activitedown;
  int high = row.Activiteup;
  if (low > high) {
    sl::Log::Warning("FriendCircleModule: post " + std::to_string(row.Id()) +
                     " has its interaction bounds the wrong way round; they are swapped.");
    std::swap(low, high);
  }
  sl::Random& rng = random_ ? *random_ : sl::Random::Shared();
  return rng.Range(low, high);
}

void FriendCircleModule::RefreshFinishTongGaoDic() {
  FriendCircleProfile* profile = Profile();
  if (!profile) return;
  // An unconnected source is an empty function, and calling it would throw; the index then stays
  // as it is.
  if (const FinishedSource& source = FinishedSchedules()) profile->RefreshFinishTongGaoDic(source());
}

}  // namespace game
