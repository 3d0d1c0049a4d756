/*
 * Keeps one ranked list per type in memory and renews it through web requests whose replies come
 * back as events. Each request stores the serial id it was given, and the two event handlers
 * compare an event's id with the stored ones to tell a list reply from a likes report. A readable
 * list reply replaces the rows and the own place, then PlanRefresh sets up the next fetch;
 * unreadable replies and failed fetches go through PlanRefresh too. Init has to run before any
 * reply can be received, since it makes the subscriptions.
 */
#include "game/social/RankListComponent.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "game/data/IdType.h"
#include "game/data/PlayerProfile.h"
#include "game/data/SharedRows.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/server/PlatformUtil.h"
#include "game/shell/MainGame.h"
#include "game/shell/TaskComponent.h"
#include "game/shell/TimeComponent.h"
#include "game/shell/WebRequestEvents.h"
#include "game/tools/ToolsComponent.h"
#include "platform/core/Log.h"
#include "platform/core/LogExcerpt.h"
#include "platform/expr/Expression.h"
#include "platform/framework/DataTableManager.h"
#include "platform/framework/EventPool.h"
#include "platform/json/Json.h"

namespace game {

namespace {
// The tip whose text GetMqhRank passes to MqhPointsFromFormula as the formula.
constexpr int kCelebrityFormulaTip = 7;

// Both requests take the account from here; without a store they go out with account 0.
int OwnAccountId() {
  auto* store = MainGame::GetSvrData();
  return store ? store->AccountId : 0;
}
}  // namespace

const char* RankTypeName(RankType type) {
  switch (type) {
    case RankType::hot:
      return "hot";
    case RankType::None:
      return "None";
  }
  return "None";
}

// The match is exact and case-sensitive. "None" is a known type, while an unknown name gives
// nullopt, which makes OnRankList refuse the reply instead of filing it under None.
std::optional<RankType> RankTypeFromName(const std::string& name) {
  if (name == "hot") return RankType::hot;
  if (name == "None") return RankType::None;
  return std::nullopt;
}

void RankListComponent::OnInit() {
  RankList.clear();
  MyRank.clear();
}

void RankListComponent::Shutdown() {
  // The event handlers and the likes hook capture this, so both are detached here.
  if (auto* pool = MainGame::Event()) pool->UnsubscribeOwner(this);
  subscribed_ = false;
  PlayerProfile::GetHooks().UpdateMyRankPoint = nullptr;
}

void RankListComponent::Init() {
  // The guard keeps a repeated Init from subscribing twice, which would handle each reply twice.
  // Without a pool the flag stays false, so a later Init can still subscribe.
  if (!subscribed_) {
    auto* pool = MainGame::Event();
    if (!pool) {
      sl::Log::Error("RankListComponent: there is no event pool; the rank list stays off.");
      return;
    }
    pool->Subscribe(WebRequestSuccessEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) {
      onWebRequestSuccess(static_cast<const WebRequestSuccessEventArgs&>(e));
    });
    pool->Subscribe(WebRequestFailureEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) {
      onWebRequestFailure(static_cast<const WebRequestFailureEventArgs&>(e));
    });
    subscribed_ = true;
  }
  PlayerProfile::GetHooks().UpdateMyRankPoint = [this](int likes) { UpdateMyRankPoint(RankType::hot, likes); };
  // A chain already waiting for its timer keeps it; entering again fetches now.
  if (auto* tasks = MainGame::Task(); tasks && !refreshTask_.empty()) tasks->Delete(refreshTask_);
  refreshTask_.clear();
  RefRankList();
}

void RankListComponent::RefRankList() {
  // When the timer has led here its task is spent; the empty name makes IsRefreshPlanned answer
  // false while the request is under way.
  refreshTask_.clear();
  GetRankListData data;
  data.AccountId = OwnAccountId();
  data.RankType = RankTypeName(RankType::hot);
  // A newer request overwrites the id, so a late reply to an older one no longer matches and is
  // ignored.
  getRankListReqId = PlatformUtil::PostRecord(PlatformUtil::GetRankListUrl(), data);
  if (getRankListReqId == 0) sl::Log::Error("RankListComponent: the rank list request was not sent.");
}

// Sends the score only; RankList and MyRank stay as they are until a list reply brings new values.
void RankListComponent::UpdateMyRankPoint(RankType rankType, int rankpoint) {
  sl::Log::Info(std::string("上报排行榜") + RankTypeName(rankType) + "：分数：" + std::to_string(rankpoint));
  RankUpdateHotData data;
  data.AccountId = OwnAccountId();
  data.RankType = RankTypeName(rankType);
  data.RankPoint = rankpoint;
  updateRankReqId = PlatformUtil::PostRecord(PlatformUtil::GetUpdateRankUrl(), data);
  if (updateRankReqId == 0) sl::Log::Error("更新自己的排行榜数据失败: the report was not sent.");
}

const std::vector<Ranklist>* RankListComponent::GetRankList(RankType rankType) const {
  // find leaves the map untouched, so a type without a list stays absent and gives null rather
  // than an empty list.
  auto it = RankList.find(rankType);
  return it == RankList.end() ? nullptr : &it->second;
}

const Ranklist* RankListComponent::GetRankInfoByIdx(RankType rankType, int index) const {
  const auto* list = GetRankList(rankType);
  if (!list || index < 0 || static_cast<size_t>(index) >= list->size()) return nullptr;
  // This points into the stored vector, which the next non-empty reply replaces; a caller that
  // keeps the row must copy it.
  return &(*list)[static_cast<size_t>(index)];
}

int RankListComponent::GetMyRank(RankType type) const {
  auto it = MyRank.find(type);
  // 0 is also a real first place. To tell the two apart, check whether MyRank has an entry, as
  // RankingListInterface::OnOpen does.
  return it == MyRank.end() ? 0 : it->second;
}

float RankListComponent::MqhPointsFromFormula(const std::string& formula, const std::string& fans) {
  auto result = sl::expr::Evaluate(formula, {sl::expr::FillArg(fans)});
  if (!result.ok) {
    sl::Log::Error("RankListComponent: the celebrity points formula \"" + formula + "\" with " + fans +
                   " does not evaluate: " + result.message);
    return 0;
  }
  std::string text = result.Text();
  // The cut comes before the ceil, so a decimal fraction is dropped and not rounded up: "1234.56"
  // becomes "1234" and gives 1234.
  if (auto dot = text.find('.'); dot != std::string::npos) text.resize(dot);
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // Covers a result such as ".5", which is empty after the cut, and text that strtod cannot read
  // as a number.
  if (text.empty() || end == text.c_str()) return 0;
  return static_cast<float>(std::ceil(value));
}

float RankListComponent::GetMqhRank() const {
  auto* store = MainGame::GetSvrData();
  auto* player = store ? store->Get<PlayerProfile>(UserDataType::PlayerProfile) : nullptr;
  auto* tables = MainGame::DataTable();
  auto* tools = MainGame::Tools();
  if (!player || !tables || !tools) {
    sl::Log::Warning("RankListComponent: the player data or the tables are not there; the celebrity has 0 points.");
    return 0;
  }
  const int level = player->GetIntValue(IdType::LivesLv);
  const auto* table = tables->GetDataTable<ZhiBoJianlevelPrototype>();
  const auto* row = table ? table->GetDataRow(level) : nullptr;
  if (!row) {
    sl::Log::Warning("RankListComponent: no live-room level row " + std::to_string(level) +
                     "; the celebrity has 0 points.");
    return 0;
  }
  return MqhPointsFromFormula(tools->GetTipStrValue(kCelebrityFormulaTip), row->muqinghefensi);
}

void RankListComponent::PlanRefresh(float seconds) {
  plannedSeconds_ = seconds;
  auto* tasks = MainGame::Task();
  if (!tasks) {
    sl::Log::Error("RankListComponent: there is no task component; the rank list is not fetched again.");
    return;
  }
  // With -5 seconds the first call fetches at once; if the reply to that fetch is stale too, the
  // wait becomes 60 seconds. Setting a timer clears the flag, so after that wait one immediate
  // fetch is allowed again.
  if (seconds <= 0) {
    // A time already past asks again at once, but only once in a row: a
    // server whose advice is always stale must not start a request loop.
    if (!lastWasImmediate_) {
      lastWasImmediate_ = true;
      RefRankList();
      return;
    }
    seconds = kStaleAdviceSeconds;
    plannedSeconds_ = seconds;
  }
  lastWasImmediate_ = false;
  // The kept task name is what lets Init delete a waiting timer before it fetches.
  refreshTask_ = tasks->AddTimeTask(seconds, [this] { RefRankList(); }, 1);
}

void RankListComponent::OnRankList(const std::string& text) {
  GetRankListCallbackData reply;
  std::string error;
  if (!sl::json::Read(text, reply, &error)) {
    // A bad reply must not end the refreshes for the rest of the run.
    sl::Log::Error("获取排行榜列表失败: the reply is not readable (" + sl::LogExcerpt(error) + "): " + sl::LogExcerpt(text));
    PlanRefresh(kDefaultRefreshSeconds);
    return;
  }
  auto type = RankTypeFromName(reply.RankType);
  if (!type) {
    sl::Log::Error("获取排行榜列表失败: unknown rank type \"" + sl::LogExcerpt(reply.RankType, 40) + "\"");
    PlanRefresh(kDefaultRefreshSeconds);
    return;
  }
  // An empty list keeps the rows already stored, but the own place and the next fetch time are
  // still taken from the reply.
  if (!reply.RankList.empty()) {
    std::vector<Ranklist> rows = reply.RankList;
    // Sorting comes before the celebrity is inserted, so that row leads whatever its points are.
    // Rows with equal Rank keep the server's order. A server row with Rank 1 ends up with Rank 2.
    std::stable_sort(rows.begin(), rows.end(), [](const Ranklist& a, const Ranklist& b) { return a.Rank < b.Rank; });
    for (auto& row : rows) row.Rank += 1;
    Ranklist celebrity;
    celebrity.Rank = 1;
    // Worked out once per non-empty reply: a change of live-room level shows only when the next
    // such reply rebuilds the list.
    celebrity.Point = GetMqhRank();
    celebrity.NickName = kCelebrityName;
    rows.insert(rows.begin(), std::move(celebrity));
    RankList[*type] = std::move(rows);
  }
  MyRank[*type] = reply.SelfRank;
  float seconds = kDefaultRefreshSeconds;
  if (reply.NextTime != 0) {
    auto* clock = MainGame::Time();
    const int64_t now = clock ? clock->CurrentTimeStamp() : 0;
    // Both times are in milliseconds: a NextTime 90000 above now gives 90 seconds. The difference
    // is taken before narrowing to float, which could not hold a full timestamp exactly. A past
    // time gives a negative value, which PlanRefresh handles.
    seconds = static_cast<float>(static_cast<double>(reply.NextTime - now) / 1000.0);
  }
  PlanRefresh(seconds);
  sl::Log::Info("排行榜列表" + sl::LogExcerpt(text));
}

void RankListComponent::onWebRequestSuccess(const WebRequestSuccessEventArgs& e) {
  // The stored ids are 0 until a request is sent, so an event with id 0 would otherwise match a
  // request that was never made.
  if (e.SerialId == 0) return;
  if (e.SerialId == getRankListReqId) {
    OnRankList(e.GetWebResponseBytes());
  } else if (e.SerialId == updateRankReqId) {
    sl::Log::Info("更新自己的排行榜数据成功");
  }
}

void RankListComponent::onWebRequestFailure(const WebRequestFailureEventArgs& e) {
  if (e.SerialId == 0) return;
  if (e.SerialId == getRankListReqId) {
    sl::Log::Error("获取排行榜列表失败");
    // Try again later instead of leaving the list stale until the next start.
    PlanRefresh(kDefaultRefreshSeconds);
  } else if (e.SerialId == updateRankReqId) {
    sl::Log::Error("更新自己的排行榜数据失败");
  }
}

}  // namespace game
