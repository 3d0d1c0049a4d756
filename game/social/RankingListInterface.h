#pragma once
// The rank tab of the hub: the likes rank list as the rank-list service
// holds it (the celebrity's row first), and the player's own row with the
// place in the list as drawn, "999+" when not ranked and "—" before any
// reply of the server.
//
// Layout: list "RankingListScrollRect"; "MyCell" with texts "Grade", "Name",
// "Info".
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "wire/RankRecords.h"

namespace sl {
class GameObject;
class LoopScrollRect;
}  // namespace sl

namespace game {

class PlayerProfile;

class RankingListInterface : public sl::Cloneable<RankingListInterface, sl::Component> {
 public:
  static constexpr const char* kNoReplyPlace = "—";
  static constexpr const char* kUnrankedPlace = "999+";

  RankingListInterface() = default;
  RankingListInterface(const RankingListInterface& other) : Cloneable(other) {}
  std::string TypeName() const override { return "RankingListInterface"; }

  void OnInit();
  void OnOpen();
  void OnClose() {}
  void initRankList();
  void refMyRank();

  // The own row's place text: "—" without a reply, "999+" unranked (-1),
  // else the row in the list as drawn, counted from 1.
  static std::string PlaceText(bool replied, int myRank);

  std::vector<Ranklist> rankinfo;
  int myRank = -1;
  sl::LoopScrollRect* List() const { return RankingListScrollRect; }

 private:
  sl::LoopScrollRect* RankingListScrollRect = nullptr;
  PlayerProfile* playerProfile = nullptr;
  bool replied_ = false;
};

}  // namespace game
