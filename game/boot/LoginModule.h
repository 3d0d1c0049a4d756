#pragma once
// The login module: logs in to the game server with a user name.
// For now a stand-in: Login keeps the name it was given and sends nothing,
// so the start-up waits for LoLoginSuccessEventArgs, which a test can post.
#include <string>

#include "game/shell/BaseModule.h"

namespace game {

class LoginModule : public BaseModule {
 public:
  void OnLoad() override;
  void Release() override;

  // Stand-in: remembers the name; no request is sent yet.
  void Login(const std::string& uid, const std::string& token);

  int LoginRequestId() const { return loginRequestId; }
  // The last user name passed to Login (empty when none).
  const std::string& LastLoginName() const { return lastLoginName_; }

 private:
  int loginRequestId = 0;
  std::string lastLoginName_;
};

}  // namespace game
