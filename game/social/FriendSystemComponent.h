#pragma once
// The friends component (MainGame::FriendSystem): the client of the game
// server's friend service. It keeps in memory the player's friends, the
// requests other players sent, the recommended players and the last search
// result, each entry that player's PlayerProfile as last saved on the server
// (a foreign copy: never saved, never reported). Nothing here is persisted.
//
// Requests go out through PlatformUtil; replies come back as web-request
// events, matched on the serial ids kept here (any other id belongs to
// another component and is ignored). Player ids and names from the server are
// data only: they go into JSON bodies and are shown as plain text.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/data/PlayerProfile.h"
#include "platform/framework/FrameworkComponent.h"
#include "platform/framework/GameEventArgs.h"

namespace sl {
class GameEventArgs;
}

namespace game {

class WebRequestSuccessEventArgs;
class WebRequestFailureEventArgs;

// Events of the friend service (no payload).
class RefFriendListEventArgs final : public sl::GameEvent<RefFriendListEventArgs> {};
class RefRecommendFriendListEventArgs final : public sl::GameEvent<RefRecommendFriendListEventArgs> {};
class FriendAgreeOrRefuseSuccessEventArgs final : public sl::GameEvent<FriendAgreeOrRefuseSuccessEventArgs> {};
class FriendAgreeOrRefuseFaileEventArgs final : public sl::GameEvent<FriendAgreeOrRefuseFaileEventArgs> {};
class ApplyFriendSuccessEventArgs final : public sl::GameEvent<ApplyFriendSuccessEventArgs> {};
class SearchFriendSuccessEventArgs final : public sl::GameEvent<SearchFriendSuccessEventArgs> {};
class SearchFriendFailEventArgs final : public sl::GameEvent<SearchFriendFailEventArgs> {};

class FriendSystemComponent : public sl::FrameworkComponent {
 public:
  // The red dot of pending friend requests.
  static constexpr int kFriendRequestRedDot = 4;
  // The request list is polled this often.
  static constexpr float kApplyListPollSeconds = 300.0f;
  // One step of a batch of applications, acceptances or refusals.
  static constexpr float kBatchStepSeconds = 0.1f;
  // A failed friend-list fetch is tried again after this delay, doubled after
  // each further failure up to the cap, so a server that is down is not
  // hammered.
  static constexpr float kFriendListRetryFirstSeconds = 2.0f;
  static constexpr float kFriendListRetryMaxSeconds = 120.0f;

  FriendSystemComponent();

  void OnInit() override;
  void Shutdown() override;
  // Called once at main-game entry: subscribes the web-request events and
  // fetches everything. A second call fetches again without subscribing twice.
  void Init();
  void LoadFriendsInfo();

  // ---- requests ----
  void GetFriendList();
  void GetApplyFriendList();
  void GetRecommendFriendList();
  void GetCodeFlag();
  void ApplyFriend(int friendId);
  void AgreeFriendApply(int friendId);
  void RefuseFriendApply(int friendId);
  // Batches: walk the list from its last element to its first, one step per
  // kBatchStepSeconds, the first at once.
  void ApplyFriend(const std::vector<int>& ids);
  void AgreeFriendApply(const std::vector<int>& ids);
  void RefuseFriendApply(const std::vector<int>& ids);
  void DelFriend(int playerid);
  void SearchPlayer(const std::string& nickname);
  void SearchPlayer(int friendId);

  // ---- local ----
  void SortFriendsList();
  void removeApplyFriend(int friendId);
  void VisitFriend(const PlayerProfile& playerinfo);

  // ---- accessors ----
  int GetFriendNum() const { return static_cast<int>(friendinfoList.size()); }
  int GetApplyFriendNum() const { return static_cast<int>(friendreqlist.size()); }
  int GetRecommendFriendNum() const { return static_cast<int>(friendrecommendlist.size()); }
  const PlayerProfile& GetFriendInfoByListIdx(int idx) const { return friendinfoList.at(static_cast<size_t>(idx)); }
  const PlayerProfile& GetApplyFriendInfoByListIdx(int idx) const { return friendreqlist.at(static_cast<size_t>(idx)); }
  const PlayerProfile& GetRecommendFriendInfoByListIdx(int idx) const {
    return friendrecommendlist.at(static_cast<size_t>(idx));
  }
  const std::vector<PlayerProfile>& GetFriendInfo() const { return friendinfoList; }
  const std::vector<PlayerProfile>& GetApplyFriendInfo() const { return friendreqlist; }
  const std::vector<PlayerProfile>& GettRecommendFriendInfo() const { return friendrecommendlist; }
  const std::vector<int>& GettRecommendFriendID() const { return friendrecommendIDlist; }
  const std::vector<int>& GetApplyFriendSucList() const { return applyFriendSucList; }
  const std::optional<PlayerProfile>& GetSearchPlayerInfo() const { return searchFriend; }
  bool IsFriend(int uid) const;

  // A player record from a reply: Base64 of UTF-8 JSON, prepared as a foreign
  // copy. Nothing for an empty or unreadable entry (logged).
  static std::optional<PlayerProfile> DecodePlayer(const std::string& base64Text);
  static std::optional<PlayerProfile> ReadPlayer(const std::string& jsonText);
  static int UidOf(const PlayerProfile& p) { return p.HasIntValue(IdType::UID) ? p.GetIntValue(IdType::UID) : 0; }

  // The friends form reads these directly.
  std::vector<PlayerProfile> friendinfoList;
  std::vector<PlayerProfile> friendreqlist;
  std::vector<PlayerProfile> friendrecommendlist;
  std::vector<int> friendrecommendIDlist;
  std::map<int, int> applyFriendReqIdDic;
  std::map<int, int> agreeFriendReqIdDic;
  std::map<int, int> refuseFriendReqIdDic;
  std::vector<int> applyFriendSucList;
  std::optional<PlayerProfile> searchFriend;
  int getFriendListReqId = 0;
  int getApplyFriendListReqId = 0;
  int searchReqId = 0;
  int searchFriendReqId = 0;
  int delFriendListReqId = 0;
  int getRecommendFriendListReqId = 0;
  int codeflagReqId = 0;
  int curDelFriendId = -1;

 private:
  void onWebRequestSuccess(const WebRequestSuccessEventArgs& e);
  void onWebRequestFailure(const WebRequestFailureEventArgs& e);
  void OnFriendList(const std::string& text);
  void OnApplyList(const std::string& text);
  void OnSearchResult(const std::string& decodedJson, const std::string& text);
  void OnDelete(const std::string& text);
  void OnRecommend(const std::string& text);
  void OnCodeFlag(const std::string& text);
  void UndoAgree(int reqId);
  void UndoRefuse(int reqId);
  void ScheduleFriendListRetry();
  void RunBatch(std::vector<int> ids, size_t next, void (FriendSystemComponent::*op)(int));
  void Post(const char* what, const std::string& url, const std::string& body, int& idOut);
  template <class E>
  void Fire();

  bool subscribed_ = false;
  bool polling_ = false;
  float friendListRetrySeconds_ = kFriendListRetryFirstSeconds;
  std::string friendListRetryTask_;
  // The pending request each acceptance in flight moved into the friend
  // list, so a refused acceptance can be taken back.
  std::map<int, PlayerProfile> agreeMoved_;
  // The same for refusals: a refused refusal offers the request again.
  std::map<int, PlayerProfile> refuseMoved_;
};

}  // namespace game
