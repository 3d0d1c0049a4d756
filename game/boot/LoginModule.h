#pragma once
// The login module: logs in to the game server with a user name and hands
// the account it gets to the player-data store.
//
// Only the reply to the latest request counts. A request that fails, or whose
// reply is empty, unreadable or names no account (AccountId 0 or less), is
// sent again after a growing delay (1 s doubling up to 30 s), and the player
// is told that the login is being retried: the silent login at start-up has
// nobody to press a button again. A refusal (`Code` other than 1) is the
// server's answer, not a fault: it is not retried; a dialog tells the player
// why (this install's key does not match the account, or the key was lost)
// and its button tries once more.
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
  // The server's refusal of a name bound to another install's secret.
  static constexpr const char* kBoundElsewhereMsg = "该用户名已在其他设备上使用";
  static constexpr const char* kRefusedTitle = "无法登录";
  static constexpr const char* kKeyMismatchText =
      "本机的安装密钥与账号 {0} 不符，服务器拒绝了登录。若你在另一台设备上用过这个账号，请在那台设备上继续；"
      "否则请联系服务器管理员，为该账号重新绑定本机。";
  static constexpr const char* kSecretLostText =
      "本机保存的安装密钥已丢失，服务器无法确认账号 {0} 属于本机。你的进度仍保存在服务器上：请联系服务器管理员，"
      "为该账号重新绑定本机后再重试。";
  static constexpr const char* kRefusedText = "服务器拒绝了登录：{0}";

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
  // Whether the last reply was a refusal, and what the player was told.
  bool IsRefused() const { return refused_; }
  const std::string& LastRefusal() const { return lastRefusal_; }
  // What the player is told about a refusal.
  static std::string RefusalText(const std::string& serverMsg, const std::string& name, bool secretLost);

 private:
  void Send();
  void ScheduleRetry(const std::string& why);
  void Refused(const std::string& serverMsg);
  void ShowStartupNotices();
  void OnSuccess(const sl::GameEventArgs& e);
  void OnFailure(const sl::GameEventArgs& e);
  double Now() const;

  int loginRequestId = 0;
  std::string lastLoginName_;
  std::string token_;
  bool subscribed_ = false;
  bool loggedIn_ = false;
  bool refused_ = false;
  std::string lastRefusal_;
  double retryAt_ = -1.0;
  double retryDelay_ = kFirstRetrySeconds;
};

}  // namespace game
