/*
 * Fetches the account's records, holds them in memory, and saves them locally and to the server. A
 * fetch runs in passes: Update sends the waiting types one by one, replies are matched by serial
 * id, and failed types form the next pass after a delay. Save puts the text in dictSavePool and
 * the type in changeList, from which Upload sends it when its time gate opens. The account id is
 * part of every key and request, so the login has to set it before records are fetched or saved.
 */
#include "game/server/GetSvrDataComponent.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "game/ui/LoadingEvents.h"
#include "game/data/IdType.h"
#include "game/data/PlayerProfile.h"
#include "game/server/InstallSecret.h"
#include "game/server/PlatformUtil.h"
#include "game/server/ServerEvents.h"
#include "game/shell/MainGame.h"
#include "game/shell/TaskComponent.h"
#include "game/shell/TimeComponent.h"
#include "game/shell/WebRequestEvents.h"
#include "platform/core/Base64.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/framework/EventPool.h"
#include "platform/json/Json.h"
#include "platform/store/KeyValueStore.h"
#include "wire/ServerRecords.h"

namespace game {

namespace {

// The type queues are vectors that must hold a type once; callers test with this before they push.
bool Contains(const std::vector<UserDataType>& list, UserDataType t) {
  return std::find(list.begin(), list.end(), t) != list.end();
}

}  // namespace

GetSvrDataComponent::GetSvrDataComponent(GetSvrDataOptions options) : options_(std::move(options)) {}

GetSvrDataComponent::~GetSvrDataComponent() = default;

sl::Runtime* GetSvrDataComponent::Rt() const { return GetRuntime() ? GetRuntime() : MainGame::Runtime(); }

// Drives the send spacing, the retry delay and the upload gate. It counts from start-up, so a
// change of the device's date does not move them.
double GetSvrDataComponent::Now() const {
  sl::Runtime* rt = Rt();
  return rt ? rt->clock().RealtimeSinceStartup() : 0.0;
}

// Wall-clock time for exit stamps and for the names of kept copies. The game's time component is
// preferred, with the runtime clock and then the system clock as fallbacks.
int64_t GetSvrDataComponent::NowMs() const {
  if (auto* time = MainGame::Time()) return time->CurrentTimeStamp();
  sl::Runtime* rt = Rt();
  return rt ? rt->clock().UtcNowMs() : sl::SystemWallSource().NowUtcMs();
}

sl::KeyValueStore* GetSvrDataComponent::Store() const {
  if (options_.store) return options_.store;
  sl::Runtime* rt = Rt();
  return rt ? rt->Find<sl::KeyValueStore>() : nullptr;
}

void GetSvrDataComponent::OnInit() {
  // The maps are members and exist from construction; nothing to make here.
}

void GetSvrDataComponent::Shutdown() {
  // The event handlers and timer tasks capture this object, so both kinds are withdrawn here,
  // before it can be destroyed.
  if (subscribed_) {
    if (sl::Runtime* rt = Rt()) {
      if (auto* pool = rt->Find<sl::EventPool>()) pool->UnsubscribeOwner(this);
    }
    subscribed_ = false;
  }
  if (auto* tasks = MainGame::Task()) {
    if (!uploadTask_.empty()) tasks->Delete(uploadTask_);
    if (!exitTimeTask_.empty()) tasks->Delete(exitTimeTask_);
  }
  uploadTask_.clear();
  exitTimeTask_.clear();
  pendingSends_.clear();
  retryPassAt_ = -1.0;
}

// ---------------------------------------------------------------- keys

std::string GetSvrDataComponent::LocalKey(int accountId, UserDataType t) {
  return std::to_string(accountId) + "." + UserDataTypeName(t);
}
std::string GetSvrDataComponent::ServerBackupKey(int accountId, UserDataType t) {
  return LocalKey(accountId, t) + ".ServerBackup";
}
std::string GetSvrDataComponent::LocalBackupKey(int accountId, UserDataType t) {
  return LocalKey(accountId, t) + ".LocalBackup";
}

// ---------------------------------------------------------------- login

void GetSvrDataComponent::SetLoginSession(int accountId, std::string sessionToken) {
  // LocalKey reads this at each call. A text saved under account 0 is therefore not found once the
  // account is 7.
  AccountId = accountId;
  sessionToken_ = std::move(sessionToken);
}

const std::string& GetSvrDataComponent::InstallToken() {
  if (!installToken_) {
    auto secret = InstallSecret::LoadOrCreate(options_.dataDirectory);
    // A failure is stored as an empty string, so later calls return that and do not try the disk
    // again.
    installToken_ = secret ? *secret : std::string();
  }
  return *installToken_;
}

// ---------------------------------------------------------------- records

BaseUserData* GetSvrDataComponent::GetRecord(UserDataType t) const {
  auto it = dictData.find(t);
  return it == dictData.end() ? nullptr : it->second.get();
}

BaseUserData* GetSvrDataComponent::New(UserDataType t) {
  auto record = CreateUserData(t);
  if (!record) {
    sl::Log::Error("GetSvrDataComponent: " + UserDataTypeName(t) + " has no record class.");
    return nullptr;
  }
  record->NewData();
  return add(std::move(record));
}

BaseUserData* GetSvrDataComponent::add(std::unique_ptr<BaseUserData> record) {
  if (!record) return nullptr;
  // Both hooks run before the record is filed, so GetRecord does not return it until they are
  // done. NewData runs here for records parsed from a saved text too, and for the ones made by New
  // it is the second call.
  sl::Runtime::Guard("AfterSerialize", [&] { record->AfterSerialize(); });
  sl::Runtime::Guard("NewData", [&] { record->NewData(); });
  BaseUserData* raw = record.get();
  auto& slot = dictData[raw->Key()];
  // Pointers from Get may still refer to the old record, so it is moved aside instead of
  // destroyed. The retired list only grows.
  if (slot) retired_.push_back(std::move(slot));
  slot = std::move(record);
  return raw;
}

void GetSvrDataComponent::Save(UserDataType t) {
  BaseUserData* record = GetRecord(t);
  if (!record) {
    sl::Log::Warning("GetSvrDataComponent: there is no " + UserDataTypeName(t) + " to save.");
    return;
  }
  record->BeforeSave();
  // Raised before the text is made, so the saved text carries the new number that HandleFetchReply
  // later compares. At the largest int it stays put, since overflow would be undefined.
  if (record->Version < std::numeric_limits<int>::max()) record->Version += 1;
  std::string text = record->ToSaveString();
  if (!Contains(changeList, t)) changeList.push_back(t);
  const std::string key = LocalKey(t);
  if (sl::KeyValueStore* store = Store()) {
    store->SetString(key, text);
  } else if (!warnedNoStore_) {
    warnedNoStore_ = true;
    sl::Log::Error("GetSvrDataComponent: there is no local store; records are kept for upload only.");
  }
  dictSavePool[key] = std::move(text);
}

std::string GetSvrDataComponent::SavedText(UserDataType t) const {
  auto it = dictSavePool.find(LocalKey(t));
  return it == dictSavePool.end() ? std::string() : it->second;
}

// Unlike Save, this neither raises the Version nor writes to the local store: the text comes from
// there unchanged and only has to reach the server.
void GetSvrDataComponent::QueueUpload(UserDataType type, const std::string& text) {
  if (!Contains(changeList, type)) changeList.push_back(type);
  dictSavePool[LocalKey(type)] = text;
}

// ---------------------------------------------------------------- events

void GetSvrDataComponent::Init() {
  if (subscribed_) return;
  sl::Runtime* rt = Rt();
  auto* pool = rt ? rt->Find<sl::EventPool>() : nullptr;
  if (!pool) {
    sl::Log::Error("GetSvrDataComponent: there is no event pool; server replies cannot be heard.");
    return;
  }
  pool->Subscribe(WebRequestSuccessEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) { OnSuccess(e); });
  pool->Subscribe(WebRequestFailureEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) { OnFailure(e); });
  subscribed_ = true;
}

void GetSvrDataComponent::OnFailure(const sl::GameEventArgs& e) {
  const auto& f = static_cast<const WebRequestFailureEventArgs&>(e);
  if (auto it = RequestIdTypeList.find(f.SerialId); it != RequestIdTypeList.end()) {
    UserDataType type = it->second;
    // The entry goes before FetchFailed, because CheckResend schedules a retry only once no
    // request is left in this map.
    RequestIdTypeList.erase(it);
    FetchFailed(type, f.ErrorMessage);
    return;
  }
  if (auto it = uploadsInFlight_.find(f.SerialId); it != uploadsInFlight_.end()) {
    UserDataType type = it->second;
    uploadsInFlight_.erase(it);
    sl::Log::Error("上传失败 " + UserDataTypeName(type) + "：" + f.ErrorMessage + "；稍后重试");
    // The type left the queue when it was sent. It may be back already if Save ran in the
    // meantime, hence the test. The next upload takes the newest text, not the one that failed.
    if (!Contains(changeList, type)) changeList.push_back(type);
    return;
  }
  // The id keeps its value after an answer, so the flag is what tells a waiting request from a
  // finished one. pendingName_ is left set, and Upload sends it again.
  if (f.SerialId == changeNickNameReqId && nameInFlight_) {
    nameInFlight_ = false;
    sl::Log::Error("存储用户名称失败：" + f.ErrorMessage + "；稍后重试");
  }
}

void GetSvrDataComponent::OnSuccess(const sl::GameEventArgs& e) {
  const auto& s = static_cast<const WebRequestSuccessEventArgs&>(e);
  if (s.SerialId == changeNickNameReqId && nameInFlight_) {
    nameInFlight_ = false;
    ServerReplyData reply;
    if (sl::json::Read(s.WebResponseBytes, reply) && reply.Code == 1) {
      sl::Log::Info("改名成功");
      // Only the latest request's id gets here, so the confirmed name is the one in pendingName_.
      // An answer to an older name no longer matches.
      pendingName_.reset();
    } else {
      sl::Log::Error("存储用户名称失败：服务器没有确认；稍后重试");
    }
    return;
  }
  if (auto it = uploadsInFlight_.find(s.SerialId); it != uploadsInFlight_.end()) {
    UserDataType type = it->second;
    uploadsInFlight_.erase(it);
    ServerReplyData reply;
    // Nothing has to be removed on success: the type left changeList at sending, and if it is
    // there now, a newer text is waiting.
    if (sl::json::Read(s.WebResponseBytes, reply) && reply.Code == 1) return;
    sl::Log::Error("上传失败 " + UserDataTypeName(type) + "：服务器没有确认；稍后重试");
    if (!Contains(changeList, type)) changeList.push_back(type);
    return;
  }
  auto it = RequestIdTypeList.find(s.SerialId);
  if (it == RequestIdTypeList.end()) return;
  UserDataType type = it->second;
  RequestIdTypeList.erase(it);
  HandleFetchReply(type, s.WebResponseBytes);
}

// ---------------------------------------------------------------- fetching

bool GetSvrDataComponent::IsFetching() const { return fetchActive_; }

double GetSvrDataComponent::PendingFetchRetryIn() const { return retryPassAt_ < 0 ? -1.0 : retryPassAt_ - Now(); }

void GetSvrDataComponent::GetDataFromServer(const std::vector<UserDataType>& list) {
  Init();
  // A new fetch starts its count afresh; replies to an earlier one no longer count.
  RequestIdTypeList.clear();
  handled_.clear();
  failList.clear();
  MaxReqst = 0;
  std::vector<UserDataType> types;
  for (UserDataType t : list) {
    if (!GetDataDefine(t)) {
      sl::Log::Warning("GetSvrDataComponent: " + UserDataTypeName(t) + " is no record type; not fetched.");
      continue;
    }
    // Duplicates are dropped so that the total can be reached: a list of A, B, A gives MaxReqst 2,
    // and handled_ can hold no more than those two.
    if (!Contains(types, t)) types.push_back(t);
  }
  MaxReqst = static_cast<int>(types.size());
  CurReqst = 0;
  retryDelay_ = kFirstRetrySeconds;
  retryPassAt_ = -1.0;
  fetchActive_ = MaxReqst > 0;
  if (!fetchActive_) {
    // With nothing to fetch no reply will ever come, so the success event is fired here for
    // whoever waits on it.
    if (sl::Runtime* rt = Rt()) {
      if (auto* pool = rt->Find<sl::EventPool>()) pool->Fire(std::make_shared<GetDataSuccessEventArgs>(), this);
    }
    return;
  }
  StartPass(std::move(types));
}

void GetSvrDataComponent::StartPass(std::vector<UserDataType> types) {
  failList.clear();
  // Sent from the last type of the list to the first; the back is sent next.
  pendingSends_ = std::move(types);
  nextSendAt_ = Now();
  // Sends the first request now instead of on the next frame. The others follow one per Update, at
  // least 0.1 s apart, so ten types need 0.9 s or more.
  Update(0.0, 0.0);
}

void GetSvrDataComponent::SendFetch(UserDataType type) {
  GetData request;
  request.AccountId = AccountId;
  request.Key = UserDataTypeName(type);
  int id = PlatformUtil::PostRecord(PlatformUtil::GetUrl(), request);
  // An id of 0 means that no request went out and no event will follow, so the failure is recorded
  // directly.
  if (id == 0) {
    FetchFailed(type, "the request could not be sent");
    return;
  }
  RequestIdTypeList[id] = type;
}

void GetSvrDataComponent::Update(double, double) {
  const double now = Now();
  if (!pendingSends_.empty() && now >= nextSendAt_) {
    UserDataType type = pendingSends_.back();
    // Removed before sending: if the last send fails at once, CheckResend must see an empty list
    // to schedule the retry.
    pendingSends_.pop_back();
    nextSendAt_ = now + kFetchSpacingSeconds;
    SendFetch(type);
  }
  if (retryPassAt_ >= 0 && now >= retryPassAt_ && pendingSends_.empty() && RequestIdTypeList.empty()) {
    // Cleared first, because StartPass calls Update again and a failure inside it can set a new
    // time. CheckResend does nothing while a time is set.
    retryPassAt_ = -1.0;
    // StartPass takes its list by value, so clearing failList there does not empty the pass.
    StartPass(failList);
  }
}

void GetSvrDataComponent::FetchFailed(UserDataType type, const std::string& why) {
  sl::Log::Error("获取失败 " + UserDataTypeName(type) + "：" + why);
  if (!Contains(failList, type)) failList.push_back(type);
  CheckResend();
}

void GetSvrDataComponent::CheckResend() {
  // A retry waits until the whole pass has ended, with nothing unsent or unanswered, and is
  // scheduled once however many types failed.
  if (!RequestIdTypeList.empty() || !pendingSends_.empty() || failList.empty() || retryPassAt_ >= 0) return;
  // While the server stays unreachable, ask less and less often, but never stop.
  retryPassAt_ = Now() + retryDelay_;
  // Successive delays are 1, 2, 4, 8, 16 and then 30 s, as 32 is capped. Only a new
  // GetDataFromServer puts the delay back to 1 s.
  retryDelay_ = std::min(retryDelay_ * 2.0, kMaxRetrySeconds);
}

std::optional<GetSvrDataComponent::Copy> GetSvrDataComponent::ParseCopy(UserDataType type,
                                                                         const std::string& text) const {
  auto record = CreateUserData(type);
  if (!record) return std::nullopt;
  std::string error;
  if (!record->FromSaveString(text, &error)) return std::nullopt;
  // The source text travels with the record so that a winning local copy can be uploaded exactly
  // as it was stored.
  return Copy{std::move(record), text};
}

void GetSvrDataComponent::KeepAside(const std::string& key, const std::string& text, const char* what,
                                    UserDataType type) {
  sl::KeyValueStore* store = Store();
  if (!store) {
    sl::Log::Error(std::string("GetSvrDataComponent: the ") + what + " of " + UserDataTypeName(type) +
                   " does not parse and cannot be kept aside: there is no local store.");
    return;
  }
  std::string target = key;
  // An earlier kept copy with other content is not overwritten; the new one gets the time in
  // milliseconds as a suffix. The same text again reuses the plain key.
  if (store->HasKey(target) && store->GetString(target) != text) target = key + "." + std::to_string(NowMs());
  store->SetString(target, text);
  // The text itself stays out of the log: it is the player's whole record.
  sl::Log::Warning(std::string("GetSvrDataComponent: the ") + what + " of " + UserDataTypeName(type) +
                   " does not parse; its " + std::to_string(text.size()) + " bytes are kept under " + target + ".");
}

// Chooses between the server's record and the local one for a single type. A reply that is
// malformed, refused or meant for another type goes to FetchFailed and is asked for again; every
// other reply counts as handled, even when it yields no record.
void GetSvrDataComponent::HandleFetchReply(UserDataType type, const std::string& body) {
  GetCallbackData reply;
  if (!sl::json::Read(body, reply)) {
    FetchFailed(type, "the reply is not a record reply");
    return;
  }
  if (reply.Code != 1) {
    FetchFailed(type, "the server answered Code " + std::to_string(reply.Code) + " " + reply.Msg);
    return;
  }
  // A reply that names no type is accepted, since the serial id has already tied it to the
  // request.
  if (!reply.Key.empty() && reply.Key != UserDataTypeName(type)) {
    FetchFailed(type, "the reply is for " + reply.Key);
    return;
  }
  if (handled_.count(type)) return;

  const std::string localKey = LocalKey(type);
  std::optional<Copy> local;
  if (sl::KeyValueStore* store = Store()) {
    std::string text = store->GetString(localKey);
    if (!text.empty()) {
      local = ParseCopy(type, text);
      if (!local) KeepAside(LocalBackupKey(AccountId, type), text, "local copy", type);
    }
  }

  std::optional<Copy> server;
  bool serverUnreadable = false;
  // Empty content with Code 1 means that the server holds no record, which is an answer and not a
  // failure.
  if (!reply.Content.empty()) {
    auto decoded = sl::base64::Decode(reply.Content);
    if (decoded) server = ParseCopy(type, *decoded);
    if (!server) {
      serverUnreadable = true;
      // When the Base64 itself does not decode, the raw content is kept instead, so no bytes are
      // lost.
      KeepAside(ServerBackupKey(AccountId, type), decoded ? *decoded : reply.Content, "server copy", type);
    }
  }

  if (server && local) {
    // Local 7 against server 5 keeps the local copy and queues it for upload; 5 against 5 takes
    // the server's.
    if (local->record->Version > server->record->Version) {
      // The local copy is ahead (saved while the upload could not go through): it wins and goes up.
      QueueUpload(type, local->text);
      add(std::move(local->record));
    } else {
      add(std::move(server->record));
    }
  } else if (server) {
    add(std::move(server->record));
  } else if (local) {
    // The server holds no readable copy: the local one is the player's data.
    QueueUpload(type, local->text);
    add(std::move(local->record));
  } else if (serverUnreadable) {
    sl::Log::Error(UserDataTypeName(type) + " 转换数据失败");
  }
  CountHandled(type);
  sl::Log::Info("获取成功  数据流 " + UserDataTypeName(type) + " (" + std::to_string(body.size()) + " bytes)");
  // Needed after a success too: if one type failed earlier and this was the last open reply,
  // nothing else would schedule the retry.
  CheckResend();
}

void GetSvrDataComponent::CountHandled(UserDataType type) {
  handled_.insert(type);
  // Taken from the set's size, so a type cannot count twice.
  CurReqst = static_cast<int>(handled_.size());
  sl::Runtime* rt = Rt();
  auto* pool = rt ? rt->Find<sl::EventPool>() : nullptr;
  if (CurReqst < MaxReqst) {
    if (pool) {
      // Fetching fills the first 0.8 of the bar: 3 of 10 gives 0.24. The last type sends no
      // progress, only the success event below.
      pool->Fire(std::make_shared<LoadingUIChangeProgressEventArgs>(static_cast<float>(CurReqst) / MaxReqst * 0.8f),
                 this);
    }
    return;
  }
  fetchActive_ = false;
  if (pool) pool->Fire(std::make_shared<GetDataSuccessEventArgs>(), this);
}

// ---------------------------------------------------------------- name

void GetSvrDataComponent::SaveName(const std::string& nickname) {
  pendingName_ = nickname;
  SendName();
}

void GetSvrDataComponent::SendName() {
  if (!pendingName_) return;
  Init();
  SaveNameData data;
  data.AccountId = AccountId;
  data.NickName = *pendingName_;
  // The name is the player's own choice: the log names the account only.
  sl::Log::Info("存储用户名称 AccountId " + std::to_string(AccountId));
  changeNickNameReqId = PlatformUtil::PostRecord(PlatformUtil::SaveNameUrl(), data);
  // With id 0 no answer will come, so the name must not count as in flight, or Upload would never
  // send it again.
  nameInFlight_ = changeNickNameReqId != 0;
}

// ---------------------------------------------------------------- sync

void GetSvrDataComponent::StartSyncData() {
  if (syncStarted_) {
    sl::Log::Warning("GetSvrDataComponent: the data sync is running already.");
    return;
  }
  syncStarted_ = true;
  Init();
  // Must come before the exit-time timer starts, because RefreshExitTime overwrites the very stamp
  // that this step reads.
  CatchUpClosedTime();
  auto* tasks = MainGame::Task();
  if (!tasks) {
    sl::Log::Error("GetSvrDataComponent: there is no task component; records are not uploaded.");
    return;
  }
  uploadTask_ = tasks->AddTimeTask(kUploadTickSeconds, [this] { Upload(); }, 0);
  exitTimeTask_ = tasks->AddTimeTask(kExitTimeSeconds, [this] { RefreshExitTime(); }, 0);
}

void GetSvrDataComponent::CatchUpClosedTime() {
  auto* player = Get<PlayerProfile>(UserDataType::PlayerProfile);
  // Without a stored exit time there is no closed stretch to measure, so no record is touched.
  if (!player || !player->HasLongValue(IdType::LastExitTime)) return;
  const int64_t lastExit = player->GetLongValue(IdType::LastExitTime);
  const int64_t now = NowMs();
  for (UserDataType type : AllUserDataTypes()) {
    BaseUserData* record = type == UserDataType::PlayerProfile ? nullptr : GetRecord(type);
    // Only records that report a change are saved, so the others keep their Version and are not
    // uploaded.
    if (record && record->AfterClosedTime(lastExit, now)) Save(type);
  }
}

void GetSvrDataComponent::Upload() {
  const double now = Now();
  // The timer ticks more often than the gate opens: an upload at 12 s closes it until 42 s, and
  // the ticks between return here. It starts at 0, so the first tick passes.
  if (now < nextSaveTime) return;
  nextSaveTime = now + kUploadGateSeconds;
  // Stands before the empty-queue return, so an unconfirmed name is sent again even when no record
  // has changed.
  if (pendingName_ && !nameInFlight_) SendName();
  if (changeList.empty()) return;
  std::vector<UserDataType> keep;
  for (UserDataType type : changeList) {
    bool inFlight = false;
    for (const auto& [id, t] : uploadsInFlight_) inFlight = inFlight || t == type;
    if (inFlight) {
      // Two uploads of one record could reach the server out of order; the
      // next opening of the gate sends the latest text.
      keep.push_back(type);
      continue;
    }
    const std::string key = LocalKey(type);
    auto it = dictSavePool.find(key);
    if (it == dictSavePool.end() || it->second.empty()) {
      sl::Log::Error(key + "获取失败！");
      // With no text to send, the type drops out of the queue; the next Save puts it back.
      continue;
    }
    SaveData data;
    data.Key = UserDataTypeName(type);
    data.Content = sl::base64::Encode(it->second);
    data.AccountId = AccountId;
    int id = PlatformUtil::PostRecord(PlatformUtil::SaveUrl(), data);
    if (id == 0) {
      // The request did not go out, so the type stays queued for the next opening of the gate.
      keep.push_back(type);
      continue;
    }
    uploadsInFlight_[id] = type;
  }
  // Types that were sent leave the queue here, and the reply handlers put back those the server
  // did not confirm.
  changeList = std::move(keep);
}

void GetSvrDataComponent::RefreshExitTime() {
  auto* player = Get<PlayerProfile>(UserDataType::PlayerProfile);
  if (!player) return;
  sl::Log::Info("刷新了玩家退出游戏时间");
  // Stamped on every timer tick during play, so the next start has a recent exit time even if the
  // game ends without warning.
  player->ChangeLongValue(IdType::LastExitTime, NowMs(), true, false);
}

}  // namespace game
