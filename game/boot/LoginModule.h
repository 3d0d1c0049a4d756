#pragma once
// The login module: logs in to the game server with a user name and hands
// the account it gets to the player-data store.
//
// Only the reply to the latest request counts. A request that fails, or whose
// reply is empty, unreadable, not a success or names no account (AccountId
// 0 or less), is sent again after a growing delay (1 s doubling up to 30 s),
// and the player is told that the login is being retried: the silent login
// at start-up has nobody to press a button again.
#include <string>

#include "game/shell/BaseModule.h"

namespace sl {
class GameEventArgs;
}

namespace game {

class LoginModule : public BaseModule {
 public:
  static constexpr double kFirstRetrySeconds = 1.0;
  static constexpr double kMaxRetrySeconds = 30.0;
  // The local key-value store key of the last name sent.
  static constexpr const char* kAccountNameKey = "AccountName";
  static constexpr const char* kRetryToast = "登录失败，正在重试…";

  void OnLoad() override;
  void Update() override;
  void Release() override;

  // Sends the login request for `uid` (nothing for an empty name). `token`
  // is only used when the store has no install token to send.
  void Login(const std::string& uid, const std::string& token);

  int LoginRequestId() const { return loginRequestId; }
  // The last user name passed to Login (empty when none).
  const std::string& LastLoginName() const { return lastLoginName_; }
  // Seconds until the login is sent again; negative when none is due.
  double PendingRetryIn() const;
  bool IsLoggedIn() const { return loggedIn_; }

 private:
  void Send();
  void ScheduleRetry(const std::string& why);
  void OnSuccess(const sl::GameEventArgs& e);
  void OnFailure(const sl::GameEventArgs& e);
  double Now() const;

  int loginRequestId = 0;
  std::string lastLoginName_;
  std::string token_;
  bool subscribed_ = false;
  bool loggedIn_ = false;
  double retryAt_ = -1.0;
  double retryDelay_ = kFirstRetrySeconds;
};

}  // namespace game
