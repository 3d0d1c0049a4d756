#include "game/boot/LoginModule.h"

#include "platform/core/Log.h"

namespace game {

void LoginModule::OnLoad() { BaseModule::OnLoad(); }

void LoginModule::Release() {
  loginRequestId = 0;
  BaseModule::Release();
}

void LoginModule::Login(const std::string& uid, const std::string& token) {
  if (uid.empty()) {
    sl::Log::Warning("LoginModule.Login: no user name; nothing is sent.");
    return;
  }
  lastLoginName_ = uid;
  sl::Log::Info("LoginModule.Login: stand-in; the game-server login is not built yet, so no request is sent.");
}

}  // namespace game
