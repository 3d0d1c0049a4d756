#pragma once
// The player-data store (MainGame::GetSvrData): the ten persisted records of
// the logged-in account.
//
// Loading: GetDataFromServer fetches each record from the game server, 0.1 s
// apart, and decides per record between the server copy and the copy in the
// local key-value store (key "<account>.<TypeName>"):
//   both copies      the higher Version wins, equal versions keep the server's;
//                    a winning local copy is uploaded
//   server copy only the server copy
//   local copy only  (the server holds none, or its copy does not parse) the
//                    local copy, which is then uploaded
//   neither          no record: the start-up creates it
// A copy that does not parse is kept aside (key "<account>.<TypeName>.ServerBackup"
// or ".LocalBackup") before anything can overwrite it. A fetch that fails, or
// whose reply is not a readable success (Code 1), is asked again, after a
// growing delay (1 s doubling to 30 s) while the server stays unreachable;
// it never reads as "no record". Progress goes to the loading screen, and
// GetDataSuccessEventArgs follows once every record asked for is handled.
//
// Saving: Save raises the record's Version, writes its JSON to the local
// store at once and queues the type. Once StartSyncData has run, a timer
// every 5 s uploads the queued records, at most once per 30 s of real time;
// a type stays queued until the server confirms its upload. The display name
// is sent the same way until it is confirmed.
//
// Records handed out by Get stay the store's and stay valid for the store's
// life, also when a later fetch replaces them in the store.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/data/BaseUserData.h"
#include "game/data/UserDataType.h"
#include "platform/framework/FrameworkComponent.h"

namespace sl {
class GameEventArgs;
class KeyValueStore;
class Runtime;
}  // namespace sl

namespace game {

struct GetSvrDataOptions {
  // Where the install secret is kept (the persistent data directory).
  std::string dataDirectory;
  // The local key-value store; null: the runtime's sl::KeyValueStore service.
  sl::KeyValueStore* store = nullptr;
};

class GetSvrDataComponent : public sl::FrameworkComponent {
 public:
  static constexpr float kUploadTickSeconds = 5.0f;
  static constexpr double kUploadGateSeconds = 30.0;
  static constexpr float kExitTimeSeconds = 10.0f;
  static constexpr double kFetchSpacingSeconds = 0.1;
  static constexpr double kFirstRetrySeconds = 1.0;
  static constexpr double kMaxRetrySeconds = 30.0;

  explicit GetSvrDataComponent(GetSvrDataOptions options = {});
  ~GetSvrDataComponent() override;

  void OnInit() override;
  void Update(double elapsed, double realElapsed) override;
  void Shutdown() override;

  // The logged-in account, set by the login.
  int AccountId = 0;

  // ---- records ----
  template <class T>
  T* Get(UserDataType t) const {
    return dynamic_cast<T*>(GetRecord(t));
  }
  BaseUserData* GetRecord(UserDataType t) const;
  // A new record with its defaults, added to the store (replacing one there).
  template <class T>
  T* New() {
    return dynamic_cast<T*>(New(T().Key()));
  }
  BaseUserData* New(UserDataType t);
  // Runs AfterSerialize, then NewData, and files the record under its Key.
  BaseUserData* add(std::unique_ptr<BaseUserData> record);
  // Bumps and keeps the record of `t` locally and queues its upload.
  void Save(UserDataType t);
  // Sends the display name; it is sent again until the server confirms it.
  void SaveName(const std::string& nickname);

  // ---- loading ----
  void GetDataFromServer(const std::vector<UserDataType>& list);
  // Subscribes to the web-request events (once; later calls change nothing).
  void Init();
  // The emergency stretch, then the upload timer (5 s) and the exit-time
  // timer (10 s). Runs once.
  void StartSyncData();

  // ---- login ----
  // Stores the account and the session token of a successful login (an
  // empty token: the server knows nothing of tokens, and none is sent).
  void SetLoginSession(int accountId, std::string sessionToken);
  const std::string& SessionToken() const { return sessionToken_; }
  // This install's secret, the login `Token`; empty (logged) when it can
  // neither be read nor made.
  const std::string& InstallToken();

  // ---- keys ----
  static std::string LocalKey(int accountId, UserDataType t);
  std::string LocalKey(UserDataType t) const { return LocalKey(AccountId, t); }
  static std::string ServerBackupKey(int accountId, UserDataType t);
  static std::string LocalBackupKey(int accountId, UserDataType t);

  // ---- the timers' steps ----
  void Upload();
  void RefreshExitTime();

  // ---- state, for the loading screen, diagnostics and tests ----
  int MaxReqstCount() const { return MaxReqst; }
  int CurReqstCount() const { return CurReqst; }
  bool IsFetching() const;
  const std::vector<UserDataType>& ChangeList() const { return changeList; }
  const std::vector<UserDataType>& FailList() const { return failList; }
  size_t FetchesInFlight() const { return RequestIdTypeList.size(); }
  size_t UploadsInFlight() const { return uploadsInFlight_.size(); }
  bool IsNamePending() const { return pendingName_.has_value(); }
  // The latest saved text of a record ("" when none).
  std::string SavedText(UserDataType t) const;
  // Seconds until the next fetch pass of failed types, or negative when none waits.
  double PendingFetchRetryIn() const;
  bool IsSyncStarted() const { return syncStarted_; }

 private:
  struct Copy {
    std::unique_ptr<BaseUserData> record;
    std::string text;
  };

  void OnSuccess(const sl::GameEventArgs& e);
  void OnFailure(const sl::GameEventArgs& e);
  void HandleFetchReply(UserDataType type, const std::string& body);
  void FetchFailed(UserDataType type, const std::string& why);
  void CheckResend();
  void StartPass(std::vector<UserDataType> types);
  void SendFetch(UserDataType type);
  void CountHandled(UserDataType type);
  void SendName();
  void QueueUpload(UserDataType type, const std::string& text);
  void KeepAside(const std::string& key, const std::string& text, const char* what, UserDataType type);
  std::optional<Copy> ParseCopy(UserDataType type, const std::string& text) const;
  void CatchUpClosedTime();
  sl::KeyValueStore* Store() const;
  sl::Runtime* Rt() const;
  double Now() const;
  int64_t NowMs() const;

  GetSvrDataOptions options_;
  std::map<UserDataType, std::unique_ptr<BaseUserData>> dictData;
  // Records replaced in dictData stay alive: features may still hold them.
  std::vector<std::unique_ptr<BaseUserData>> retired_;
  std::map<int, UserDataType> RequestIdTypeList;
  std::vector<UserDataType> failList;
  int MaxReqst = 0;
  int CurReqst = 0;
  std::vector<UserDataType> changeList;
  std::map<std::string, std::string> dictSavePool;
  double nextSaveTime = 0.0;
  int changeNickNameReqId = 0;

  bool subscribed_ = false;
  bool syncStarted_ = false;
  bool fetchActive_ = false;
  std::set<UserDataType> handled_;
  std::vector<UserDataType> pendingSends_;  // the current pass, next to send at the back
  double nextSendAt_ = 0.0;
  double retryPassAt_ = -1.0;
  double retryDelay_ = kFirstRetrySeconds;
  std::map<int, UserDataType> uploadsInFlight_;
  std::optional<std::string> pendingName_;
  bool nameInFlight_ = false;
  std::string sessionToken_;
  std::optional<std::string> installToken_;
  std::string uploadTask_;
  std::string exitTimeTask_;
  bool warnedNoStore_ = false;
};

}  // namespace game
