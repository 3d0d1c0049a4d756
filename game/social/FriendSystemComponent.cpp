/*
 * Talks to the friend service over web requests and keeps the resulting players in memory. Init
 * subscribes to the two web-request events and sends the first fetches; replies then arrive in
 * onWebRequestSuccess or onWebRequestFailure, which compare the serial id with the stored ids and
 * pick the handling. Acceptances and refusals change the lists at once and keep a copy under their
 * serial id, so the change can be taken back; applications and deletions wait for the reply.
 * Several handlers fire an event without payload after the lists have changed.
 */
#include "game/social/FriendSystemComponent.h"

#include <algorithm>
#include <memory>

#include "game/reddot/RedDotEvents.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/server/PlatformUtil.h"
#include "game/shell/MainGame.h"
#include "game/shell/MainGamePlatform.h"
#include "game/shell/TaskComponent.h"
#include "game/shell/WebRequestEvents.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UIType.h"
#include "platform/core/Log.h"
#include "platform/core/LogExcerpt.h"
#include "platform/framework/EventPool.h"
#include "platform/json/Json.h"
#include "platform/uimanager/UIManager.h"
#include "wire/FriendRecords.h"
#include "wire/ServerRecords.h"

namespace game {

namespace {

// Gives 0 when there is no player-data store; the requests built from it are still sent, with that
// id.
int OwnAccountId() {
  auto* store = MainGame::GetSvrData();
  return store ? store->AccountId : 0;
}

template <class T>
std::string Json(const T& record) {
  return sl::json::Write(record);
}

// Whether an acknowledgement body says the server refused. A body that is
// not a reply record (or empty) counts as accepted, as before: the server
// answers refusals with an HTTP error, this only catches a 200 that says no.
bool RefusedInBody(const std::string& text) {
  if (text.empty()) return false;
  ServerReplyData reply;
  if (!sl::json::Read(text, reply)) return false;
  // Code 1 alone means accepted, so a readable reply with 0 or 2 is a refusal.
  return reply.Code != 1;
}

// Every refusal is told to the player, not only logged.
void Tell(const char* text) {
  if (auto* ui = MainGame::UI()) UIExtension::OpenTips(*ui, std::vector<std::any>{std::string(text)});
}

}  // namespace

FriendSystemComponent::FriendSystemComponent() { curDelFriendId = -1; }

void FriendSystemComponent::OnInit() {
  friendinfoList.clear();
  friendreqlist.clear();
  friendrecommendlist.clear();
  friendrecommendIDlist.clear();
  applyFriendReqIdDic.clear();
  agreeFriendReqIdDic.clear();
  refuseFriendReqIdDic.clear();
  applyFriendSucList.clear();
  searchFriend.reset();
}

// Clearing the flag lets a later Init subscribe again; left set, the component would get no
// replies after a restart.
void FriendSystemComponent::Shutdown() {
  if (auto* pool = MainGame::Event()) pool->UnsubscribeOwner(this);
  subscribed_ = false;
}

// Passes this component as the sender. Without an event pool the event is dropped, while the list
// changes made before it stay.
template <class E>
void FriendSystemComponent::Fire() {
  if (auto* pool = MainGame::Event()) pool->Fire(std::make_shared<E>(), this);
}

void FriendSystemComponent::Init() {
  if (!subscribed_) {
    auto* pool = MainGame::Event();
    if (!pool) {
      // Returns before any fetch, since no reply could be received. subscribed_ stays false, so a
      // later Init tries again.
      sl::Log::Error("FriendSystemComponent: there is no event pool; the friend service stays off.");
      return;
    }
    // Subscribed with `this` as the owner, which is the key Shutdown uses to remove both handlers
    // in one call.
    pool->Subscribe(WebRequestSuccessEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) {
      onWebRequestSuccess(static_cast<const WebRequestSuccessEventArgs&>(e));
    });
    pool->Subscribe(WebRequestFailureEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) {
      onWebRequestFailure(static_cast<const WebRequestFailureEventArgs&>(e));
    });
    subscribed_ = true;
  }
  LoadFriendsInfo();
}

// Sends four requests without waiting between them, so their replies can arrive in any order and
// no handler may count on another having run.
void FriendSystemComponent::LoadFriendsInfo() {
  GetFriendList();
  GetApplyFriendList();
  GetRecommendFriendList();
  GetCodeFlag();
  // One poll for the whole run, also when the main game is entered again.
  if (polling_) return;
  if (auto* tasks = MainGame::Task()) {
    // A count of 0 keeps the task repeating, where the one-shot tasks below pass 1. The direct
    // call above covers the time until the first poll.
    tasks->AddTimeTask(kApplyListPollSeconds, [this] { GetApplyFriendList(); }, 0);
    polling_ = true;
  } else {
    sl::Log::Error("FriendSystemComponent: there is no task component; friend requests are not polled.");
  }
}

// Writes the serial id to idOut also when sending fails: the slot then holds 0, which both reply
// handlers ignore. For requests with a single slot, such as the friend list, a newer request
// replaces the id, so a late reply to the older one no longer matches and is dropped.
void FriendSystemComponent::Post(const char* what, const std::string& url, const std::string& body, int& idOut) {
  idOut = PlatformUtil::Post(url, body);
  if (idOut == 0) sl::Log::Error(std::string("FriendSystemComponent: ") + what + " was not sent.");
}

// ---------------------------------------------------------------- requests

void FriendSystemComponent::GetFriendList() {
  Post("the friend list request", PlatformUtil::GetFriendListUrl(), Json(GetFriendInfoListData{OwnAccountId()}),
       getFriendListReqId);
}

void FriendSystemComponent::GetApplyFriendList() {
  Post("the friend request list request", PlatformUtil::GetApplyListUrl(),
       Json(GetFriendApplyListData{OwnAccountId()}), getApplyFriendListReqId);
}

void FriendSystemComponent::GetRecommendFriendList() {
  Post("the recommendation request", PlatformUtil::GetRecommendFriendUrl(),
       Json(GetRecommendFriendData{OwnAccountId()}), getRecommendFriendListReqId);
}

void FriendSystemComponent::GetCodeFlag() {
  codeflagReqId = PlatformUtil::Get(PlatformUtil::ExchangeFlagUrl());
  if (codeflagReqId == 0) sl::Log::Error("FriendSystemComponent: the gift-code switch request was not sent.");
}

// Uses a local id and a map instead of one slot, because a batch can have several applications in
// flight. The map leads from the serial id back to the player, as the reply handler takes the
// player's id from there and not from the body.
void FriendSystemComponent::ApplyFriend(int friendId) {
  int id = 0;
  Post("an application", PlatformUtil::ApplyFriendUrl(), Json(ApplyFriendData{OwnAccountId(), friendId}), id);
  if (id != 0) applyFriendReqIdDic[id] = friendId;
}

// Moves the request into the friend list before the server has answered, so the player sees the
// result at once. If friendId isn't among the pending requests, the acceptance is still sent, but
// `moved` stays empty and there is nothing to undo.
void FriendSystemComponent::AgreeFriendApply(int friendId) {
  std::optional<PlayerProfile> moved;
  for (const auto& p : friendreqlist) {
    if (UidOf(p) == friendId) {
      // Copied here because removeApplyFriend below destroys the element that p refers to.
      moved = p;
      friendinfoList.push_back(p);
      break;
    }
  }
  removeApplyFriend(friendId);
  int id = 0;
  Post("an acceptance", PlatformUtil::AgreeFriendUrl(), Json(AgreeFriendData{OwnAccountId(), friendId}), id);
  if (id != 0) {
    agreeFriendReqIdDic[id] = friendId;
    // Kept under the serial id until the reply: success discards the copy, while a refusal or
    // failure hands it to UndoAgree.
    if (moved) agreeMoved_.emplace(id, std::move(*moved));
  } else if (moved) {
    // Nothing went out: put the request back where the player can act on it.
    agreeMoved_.emplace(-1, std::move(*moved));
    UndoAgree(-1);
  }
}

// Takes the request off the list before the reply, like an acceptance, but adds no friend. The
// removed profile is kept so that UndoRefuse can offer the request again.
void FriendSystemComponent::RefuseFriendApply(int friendId) {
  auto pending = std::find_if(friendreqlist.begin(), friendreqlist.end(),
                              [&](const PlayerProfile& p) { return UidOf(p) == friendId; });
  std::optional<PlayerProfile> removed;
  // The copy must be made before removeApplyFriend, whose erase invalidates `pending`.
  if (pending != friendreqlist.end()) removed = *pending;
  removeApplyFriend(friendId);
  int id = 0;
  Post("a refusal", PlatformUtil::RefuseFriendUrl(), Json(RefuseFriendData{OwnAccountId(), friendId}), id);
  if (id != 0) {
    refuseFriendReqIdDic[id] = friendId;
    if (removed) refuseMoved_[id] = std::move(*removed);
  } else if (removed) {
    friendreqlist.push_back(std::move(*removed));
  }
}

// Puts a refused request back after the server said no or the call failed. Does nothing if no copy
// was kept for this serial id.
void FriendSystemComponent::UndoRefuse(int reqId) {
  auto it = refuseMoved_.find(reqId);
  if (it == refuseMoved_.end()) return;
  const int uid = UidOf(it->second);
  // A poll reply may have rebuilt the request list while the refusal was in flight, so the request
  // can be there already; adding it blindly would list the player twice.
  const bool pending = std::any_of(friendreqlist.begin(), friendreqlist.end(),
                                   [&](const PlayerProfile& p) { return UidOf(p) == uid; });
  if (!pending) friendreqlist.push_back(std::move(it->second));
  refuseMoved_.erase(it);
  Fire<FriendAgreeOrRefuseSuccessEventArgs>();
}

// Runs `op` on one id and schedules the rest. For {7, 8, 9} it starts with next = 3: 9 runs at
// once, 8 after 0.1 s and 7 after another 0.1 s. The ids are taken by value because later steps
// run after the caller has returned, and because an acceptance or refusal changes the request list
// while the batch is still going.
void FriendSystemComponent::RunBatch(std::vector<int> ids, size_t next, void (FriendSystemComponent::*op)(int)) {
  // `next` counts down from the list's size: the element at next - 1 runs now.
  if (next == 0 || next > ids.size()) return;
  (this->*op)(ids[next - 1]);
  if (next == 1) return;
  auto* tasks = MainGame::Task();
  if (!tasks) {
    // With no timer the rest runs now in the same order. For next = 3 the decrement inside the
    // condition makes i take 1, then 0.
    for (size_t i = next - 1; i-- > 0;) (this->*op)(ids[i]);
    return;
  }
  // The lambda is mutable so that the captured vector can be moved on to the next step; that suits
  // a task that runs once.
  tasks->AddTimeTask(kBatchStepSeconds, [this, ids = std::move(ids), next, op]() mutable {
    RunBatch(std::move(ids), next - 1, op);
  }, 1);
}

void FriendSystemComponent::ApplyFriend(const std::vector<int>& ids) {
  // The cast names the single-id overload, so each step sends its own request and gets its own
  // serial id.
  RunBatch(ids, ids.size(), static_cast<void (FriendSystemComponent::*)(int)>(&FriendSystemComponent::ApplyFriend));
}
void FriendSystemComponent::AgreeFriendApply(const std::vector<int>& ids) {
  RunBatch(ids, ids.size(),
           static_cast<void (FriendSystemComponent::*)(int)>(&FriendSystemComponent::AgreeFriendApply));
}
void FriendSystemComponent::RefuseFriendApply(const std::vector<int>& ids) {
  RunBatch(ids, ids.size(),
           static_cast<void (FriendSystemComponent::*)(int)>(&FriendSystemComponent::RefuseFriendApply));
}

void FriendSystemComponent::DelFriend(int playerid) {
  // Remembered for OnDelete, which needs it to find the friend to erase. The friend stays listed
  // until the server confirms.
  curDelFriendId = playerid;
  Post("a deletion", PlatformUtil::GetDeleteFriendUrl(), Json(DelFriendData{OwnAccountId(), playerid}),
       delFriendListReqId);
}

// Sends the player's own account id along with the nickname; the reply is a different record from
// that of a search by id, hence the separate slot.
void FriendSystemComponent::SearchPlayer(const std::string& nickname) {
  SearchFriendData data;
  data.AccountId = OwnAccountId();
  data.NickName = nickname;
  Post("a search by nickname", PlatformUtil::GetFindUserInfoUrl(), Json(data), searchFriendReqId);
}

void FriendSystemComponent::SearchPlayer(int friendId) {
  GetData data;
  // This is the id of the player being looked for, not the player's own as in the other requests:
  // the search reads that account's saved PlayerProfile record.
  data.AccountId = friendId;
  data.Key = "PlayerProfile";
  Post("a search by id", PlatformUtil::GetUrl(), Json(data), searchReqId);
}

// ---------------------------------------------------------------- local

void FriendSystemComponent::SortFriendsList() {
  auto last = [](const PlayerProfile& p) {
    return p.HasLongValue(IdType::LastLoginTime) ? p.GetLongValue(IdType::LastLoginTime) : 0;
  };
  std::stable_sort(friendinfoList.begin(), friendinfoList.end(),
                   [&](const PlayerProfile& a, const PlayerProfile& b) { return last(a) > last(b); });
}

// Erases the first request with this UID; a UID that isn't listed leaves the list unchanged.
void FriendSystemComponent::removeApplyFriend(int friendId) {
  auto it = std::find_if(friendreqlist.begin(), friendreqlist.end(),
                         [&](const PlayerProfile& p) { return UidOf(p) == friendId; });
  if (it != friendreqlist.end()) friendreqlist.erase(it);
}

bool FriendSystemComponent::IsFriend(int uid) const {
  return std::any_of(friendinfoList.begin(), friendinfoList.end(),
                     [&](const PlayerProfile& p) { return UidOf(p) == uid; });
}

void FriendSystemComponent::VisitFriend(const PlayerProfile& playerinfo) {
  auto* ui = MainGame::UI();
  if (!ui) {
    sl::Log::Error("FriendSystemComponent: there is no form manager; the visit form is not opened.");
    return;
  }
  UIExtension::OpenUIForm(*ui, UIType::VisitPlayerUIPanel, playerinfo);
}

std::optional<PlayerProfile> FriendSystemComponent::ReadPlayer(const std::string& jsonText) {
  // Empty text isn't an error and isn't logged: a search that found nobody arrives this way.
  if (jsonText.empty()) return std::nullopt;
  PlayerProfile p;
  std::string error;
  if (!p.FromSaveString(jsonText, &error)) {
    sl::Log::Error("FriendSystemComponent: a player record from the server is not readable: " + sl::LogExcerpt(error));
    return std::nullopt;
  }
  // These follow a successful parse, so they work on the loaded values; a record that fails to
  // parse is dropped before them.
  p.AfterSerialize();
  p.CheckNewAdd();
  return p;
}

std::optional<PlayerProfile> FriendSystemComponent::DecodePlayer(const std::string& base64Text) {
  if (base64Text.empty()) return std::nullopt;
  std::string json = wiredetail::DecodeBase64Text(base64Text);
  if (json.empty()) {
    sl::Log::Error("FriendSystemComponent: a player record from the server is not valid Base64 text.");
    return std::nullopt;
  }
  return ReadPlayer(json);
}

// ---------------------------------------------------------------- replies

void FriendSystemComponent::onWebRequestSuccess(const WebRequestSuccessEventArgs& e) {
  const int id = e.SerialId;
  // Slots that were never used, or whose request wasn't sent, hold 0; without this check an id of
  // 0 would match them.
  if (id == 0) return;
  const std::string& text = e.GetWebResponseBytes();
  if (id == getFriendListReqId) {
    OnFriendList(text);
    return;
  }
  if (auto it = applyFriendReqIdDic.find(id); it != applyFriendReqIdDic.end()) {
    // Read before the erase, which invalidates `it`.
    const int uid = it->second;
    applyFriendReqIdDic.erase(it);
    if (RefusedInBody(text)) {
      sl::Log::Error("申请添加好友失败 " + sl::LogExcerpt(text));
      Tell("申请添加好友失败");
      return;
    }
    applyFriendSucList.push_back(uid);
    sl::Log::Info("申请好友成功");
    Fire<ApplyFriendSuccessEventArgs>();
    return;
  }
  if (auto it = agreeFriendReqIdDic.find(id); it != agreeFriendReqIdDic.end()) {
    agreeFriendReqIdDic.erase(it);
    if (RefusedInBody(text)) {
      sl::Log::Error("同意添加好友失败 " + sl::LogExcerpt(text));
      Tell("同意添加好友失败");
      UndoAgree(id);
      return;
    }
    // The friend was already moved when the acceptance was sent, so success just drops the undo
    // copy.
    agreeMoved_.erase(id);
    sl::Log::Info("通过好友申请成功");
    Fire<FriendAgreeOrRefuseSuccessEventArgs>();
    return;
  }
  if (auto it = refuseFriendReqIdDic.find(id); it != refuseFriendReqIdDic.end()) {
    refuseFriendReqIdDic.erase(it);
    if (RefusedInBody(text)) {
      sl::Log::Error("拒绝添加好友失败 " + sl::LogExcerpt(text));
      Tell("拒绝添加好友失败");
      UndoRefuse(id);
      return;
    }
    refuseMoved_.erase(id);
    sl::Log::Info("拒绝好友申请成功");
    Fire<FriendAgreeOrRefuseSuccessEventArgs>();
    return;
  }
  if (id == getApplyFriendListReqId) {
    OnApplyList(text);
    return;
  }
  if (id == searchReqId) {
    GetCallbackData reply;
    if (!sl::json::Read(text, reply)) {
      sl::Log::Error("搜索好友失败: the reply is not readable: " + sl::LogExcerpt(text));
      return;
    }
    // Both kinds of search end in OnSearchResult with decoded JSON. A reply without content passes
    // an empty string, which clears the last result, and the event still fires.
    OnSearchResult(reply.Content.empty() ? std::string() : reply.GetDeBase64Content(), text);
    return;
  }
  if (id == searchFriendReqId) {
    SearchFriendListCallbackData reply;
    if (!sl::json::Read(text, reply)) {
      sl::Log::Error("搜索好友失败: the reply is not readable: " + sl::LogExcerpt(text));
      return;
    }
    OnSearchResult(reply.PlayerProfile.empty() ? std::string() : reply.GetDeBase64Content(), text);
    return;
  }
  if (id == delFriendListReqId) {
    OnDelete(text);
    return;
  }
  if (id == getRecommendFriendListReqId) {
    OnRecommend(text);
    return;
  }
  if (id == codeflagReqId) OnCodeFlag(text);
}

void FriendSystemComponent::OnFriendList(const std::string& text) {
  GetFriendListCallbackData reply;
  if (!sl::json::Read(text, reply)) {
    sl::Log::Error("获取好友列表失败: the reply is not readable: " + sl::LogExcerpt(text));
    ScheduleFriendListRetry();
    return;
  }
  // A readable reply ends a run of failures, so the next failure waits 2 s again.
  friendListRetrySeconds_ = kFriendListRetryFirstSeconds;
  // Appended, not replaced: an acceptance made while this reply was on its
  // way is already in the list. A player listed already is not listed again,
  // so entering the main game a second time cannot show a friend twice.
  for (const auto& entry : reply.friendList) {
    auto p = DecodePlayer(entry);
    // The UID is checked before the profile is moved from. Testing against the growing list also
    // drops a player whom the reply itself names twice.
    if (p && !IsFriend(UidOf(*p))) friendinfoList.push_back(std::move(*p));
  }
  SortFriendsList();
  sl::Log::Info("获取好友列表" + sl::LogExcerpt(text));
}

void FriendSystemComponent::OnApplyList(const std::string& text) {
  GetApplyFriendListCallbackData reply;
  if (!sl::json::Read(text, reply)) {
    sl::Log::Error("获取添加好友列表失败: the reply is not readable: " + sl::LogExcerpt(text));
    return;
  }
  if (!reply.applyList.empty()) {
    friendreqlist.clear();
    for (const auto& entry : reply.applyList) {
      // An entry that can't be decoded is logged by DecodePlayer and skipped; the others are still
      // listed.
      if (auto p = DecodePlayer(entry)) friendreqlist.push_back(std::move(*p));
    }
  }
  if (!friendreqlist.empty()) {
    if (auto* pool = MainGame::Event()) pool->Fire(std::make_shared<RedDotOpenEventArgs>(kFriendRequestRedDot), this);
  }
  sl::Log::Info("获取添加好友列表" + sl::LogExcerpt(text));
}

void FriendSystemComponent::OnSearchResult(const std::string& decodedJson, const std::string& text) {
  // Replaces the previous result even when nothing was found, so a reader must check that
  // searchFriend holds a value after the event.
  searchFriend = ReadPlayer(decodedJson);
  sl::Log::Info("搜索好友" + sl::LogExcerpt(text));
  Fire<SearchFriendSuccessEventArgs>();
}

void FriendSystemComponent::OnDelete(const std::string& text) {
  DelFriendListCallbackData reply;
  if (!sl::json::Read(text, reply)) {
    sl::Log::Error("删除好友失败: the reply is not readable: " + sl::LogExcerpt(text));
    curDelFriendId = -1;
    return;
  }
  if (reply.Code == 1) {
    // The friend may have left the list since the request was sent, so a missing entry is accepted
    // and the event fires all the same.
    auto it = std::find_if(friendinfoList.begin(), friendinfoList.end(),
                           [&](const PlayerProfile& p) { return UidOf(p) == curDelFriendId; });
    if (it != friendinfoList.end()) friendinfoList.erase(it);
    sl::Log::Info("删除好友成功");
    Fire<RefFriendListEventArgs>();
  } else {
    sl::Log::Info("删除好友失败  " + sl::LogExcerpt(reply.Msg));
    Tell("删除好友失败");
  }
  curDelFriendId = -1;
  sl::Log::Info("删除好友" + sl::LogExcerpt(text));
}

// Builds the recommendations anew from a reply that has entries, leaving out friends and repeats.
// With UID 8 already a friend, the entries 5, 8, 5 leave just 5.
void FriendSystemComponent::OnRecommend(const std::string& text) {
  GetRecommendFriendCallBackData reply;
  if (!sl::json::Read(text, reply)) {
    sl::Log::Error("获取推荐好友列表失败: the reply is not readable: " + sl::LogExcerpt(text));
    return;
  }
  if (!reply.RecommendList.empty()) {
    friendrecommendlist.clear();
    friendrecommendIDlist.clear();
    for (const auto& entry : reply.RecommendList) {
      auto p = DecodePlayer(entry);
      if (!p) continue;
      // Read before the profile is moved into the list, as the id list needs it afterwards.
      const int uid = UidOf(*p);
      if (IsFriend(uid)) continue;
      if (std::find(friendrecommendIDlist.begin(), friendrecommendIDlist.end(), uid) != friendrecommendIDlist.end()) {
        continue;
      }
      // The two lists grow together, so the same index means the same player in both; a change to
      // one has to be made to the other.
      friendrecommendlist.push_back(std::move(*p));
      friendrecommendIDlist.push_back(uid);
    }
    Fire<RefRecommendFriendListEventArgs>();
  }
  sl::Log::Info("获取推荐好友列表" + sl::LogExcerpt(text));
}

void FriendSystemComponent::OnCodeFlag(const std::string& text) {
  CodeFlagCallBackData reply;
  if (!sl::json::Read(text, reply)) {
    sl::Log::Error("FriendSystemComponent: the gift-code switch reply is not readable: " + sl::LogExcerpt(text));
    return;
  }
  if (auto* platform = MainGame::Resolve<MainGamePlatform>()) platform->IsOpenExchangFlag = reply.CodeFlag == 1;
}

// ---------------------------------------------------------------- failures

void FriendSystemComponent::UndoAgree(int reqId) {
  auto it = agreeMoved_.find(reqId);
  if (it == agreeMoved_.end()) return;
  const int uid = UidOf(it->second);
  auto f = std::find_if(friendinfoList.begin(), friendinfoList.end(),
                        [&](const PlayerProfile& p) { return UidOf(p) == uid; });
  if (f != friendinfoList.end()) friendinfoList.erase(f);
  // A poll reply can have brought the request back in the meantime, so it is added only if it
  // isn't there.
  const bool pending = std::any_of(friendreqlist.begin(), friendreqlist.end(),
                                   [&](const PlayerProfile& p) { return UidOf(p) == uid; });
  if (!pending) friendreqlist.push_back(std::move(it->second));
  agreeMoved_.erase(it);
  // The same event as after an accepted request, because both the friend list and the request list
  // have changed.
  Fire<FriendAgreeOrRefuseSuccessEventArgs>();
}

// Plans one more friend-list fetch with a growing delay. Repeated failures wait 2, 4, 8, 16, 32
// and 64 s, then 120 s from there on, as doubling 64 would pass the cap.
void FriendSystemComponent::ScheduleFriendListRetry() {
  auto* tasks = MainGame::Task();
  if (!tasks) {
    sl::Log::Error("FriendSystemComponent: there is no task component; the friend list is not fetched again.");
    return;
  }
  // While a retry is waiting, a further failure neither adds a second timer nor doubles the delay.
  if (!friendListRetryTask_.empty() && tasks->HasTask(friendListRetryTask_)) return;
  const float delay = friendListRetrySeconds_;
  friendListRetrySeconds_ = std::min(kFriendListRetryMaxSeconds, friendListRetrySeconds_ * 2.0f);
  friendListRetryTask_ = tasks->AddTimeTask(delay, [this] { GetFriendList(); }, 1);
}

// Matches ids as the success handler does, but there is no body to judge. Failed acceptances and
// refusals are undone, and a failed friend list is retried with a delay. The other fetches just
// log and keep what was loaded before; the request list gets its next chance with the poll.
void FriendSystemComponent::onWebRequestFailure(const WebRequestFailureEventArgs& e) {
  const int id = e.SerialId;
  if (id == 0) return;
  if (id == getFriendListReqId) {
    sl::Log::Error("获取好友列表失败");
    ScheduleFriendListRetry();
    return;
  }
  if (auto it = applyFriendReqIdDic.find(id); it != applyFriendReqIdDic.end()) {
    applyFriendReqIdDic.erase(it);
    if (auto* ui = MainGame::UI()) UIExtension::OpenTips(*ui, std::vector<std::any>{std::string("请输入正确的用户ID格式")});
    sl::Log::Error("申请添加好友失败");
    return;
  }
  if (auto it = agreeFriendReqIdDic.find(id); it != agreeFriendReqIdDic.end()) {
    agreeFriendReqIdDic.erase(it);
    sl::Log::Error("同意添加好友失败");
    Tell("同意添加好友失败");
    // Undone by serial id, so other acceptances still in flight keep their copies.
    UndoAgree(id);
    return;
  }
  if (auto it = refuseFriendReqIdDic.find(id); it != refuseFriendReqIdDic.end()) {
    refuseFriendReqIdDic.erase(it);
    sl::Log::Error("拒绝添加好友失败");
    Tell("拒绝添加好友失败");
    UndoRefuse(id);
    return;
  }
  if (id == getApplyFriendListReqId) {
    sl::Log::Error("获取添加好友列表失败");
    return;
  }
  if (id == searchReqId) {
    sl::Log::Error("搜索好友失败");
    return;
  }
  if (id == searchFriendReqId) {
    sl::Log::Error("搜索好友失败");
    return;
  }
  if (id == delFriendListReqId) {
    sl::Log::Error("删除好友失败");
    Tell("删除好友失败");
    // Back to -1, meaning no deletion is under way; the friend was never taken off the list, so
    // nothing needs restoring.
    curDelFriendId = -1;
    return;
  }
  if (id == getRecommendFriendListReqId) {
    sl::Log::Error("获取推荐好友列表失败");
    return;
  }
  if (id == codeflagReqId) sl::Log::Warning("FriendSystemComponent: the gift-code switch request failed; the flag stays as it was.");
}

}  // namespace game
