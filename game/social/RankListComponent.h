#pragma once
// The rank-list component (MainGame::RankList): the game server's rank list
// of likes ("hot") kept in memory, and the player's own likes reported to the
// server whenever they change.
//
// Each list reply says when the next list may be fetched; a single chain of
// fetches runs from Init: request, reply, timer, request. The stored list has
// the celebrity's row first, then the server's rows sorted by place with each
// place moved down by one. Nothing of it is persisted.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/framework/FrameworkComponent.h"
#include "wire/RankRecords.h"

namespace game {

class WebRequestSuccessEventArgs;
class WebRequestFailureEventArgs;

// The kinds of rank list; the server names them by member name ("hot").
enum class RankType { None = 0, hot = 1 };

const char* RankTypeName(RankType type);
std::optional<RankType> RankTypeFromName(const std::string& name);

class RankListComponent : public sl::FrameworkComponent {
 public:
  static constexpr const char* kCelebrityName = "穆远舟";
  // The next fetch when a reply gives no time, and after a failed fetch.
  static constexpr float kDefaultRefreshSeconds = 3600.0f;
  // The wait after a second stale refresh time in a row.
  static constexpr float kStaleAdviceSeconds = 60.0f;

  void OnInit() override;
  void Shutdown() override;
  // Called once at main-game entry: subscribes the web-request events,
  // connects the likes report of the player data and fetches the list.
  void Init();

  void RefRankList();
  void UpdateMyRankPoint(RankType rankType, int rankpoint);

  // The stored list of that type; null before the first non-empty reply.
  const std::vector<Ranklist>* GetRankList(RankType rankType) const;
  // The row at that index of the stored list; null when out of range.
  const Ranklist* GetRankInfoByIdx(RankType rankType, int index) const;
  // The player's place as the last reply gave it, counted from 0 among the
  // server's players (the stored list has the celebrity's row above them);
  // -1 when not ranked; 0 before any reply.
  int GetMyRank(RankType type) const;
  // The celebrity's points, following the player's live-room level.
  float GetMqhRank() const;
  // The points from the formula and the level's fans text: the formula's
  // result up to its first ".", read as a number. 0 (logged) when the
  // formula does not evaluate.
  static float MqhPointsFromFormula(const std::string& formula, const std::string& fans);

  // Whether a list fetch is planned (a timer is waiting for it).
  bool IsRefreshPlanned() const { return !refreshTask_.empty(); }
  float PlannedRefreshSeconds() const { return plannedSeconds_; }

  std::map<RankType, std::vector<Ranklist>> RankList;
  std::map<RankType, int> MyRank;
  int getRankListReqId = 0;
  int getMyRankReqId = 0;
  int updateRankReqId = 0;

 private:
  void onWebRequestSuccess(const WebRequestSuccessEventArgs& e);
  void onWebRequestFailure(const WebRequestFailureEventArgs& e);
  void OnRankList(const std::string& text);
  void PlanRefresh(float seconds);

  bool subscribed_ = false;
  bool lastWasImmediate_ = false;
  std::string refreshTask_;
  float plannedSeconds_ = 0;
};

}  // namespace game
