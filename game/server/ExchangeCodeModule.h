#pragma once
// The gift-code module: sends a typed gift code with the player's account id
// to the game server's code service, keeps the request's serial id and acts
// on the reply to that request only: each Redeem replaces the id, so only
// the latest request's reply counts.
//
//   Code 1           the gift pack named by Reward is granted, then the
//                    dialog with the server's Msg as title and the pack's
//                    Describe as message
//   any other Code   the dialog "兑换失败" with the server's Msg
//   transport error  the log line "兑换请求失败"; the player sees nothing
//
// The module hears the reply for the whole run, not only while the settings
// form is open: the server marks a code used when it answers, so a reply
// dropped because the form had been closed would lose the player's pack.
//
// The code travels only as a member of the JSON body (ApplyExchangeCodeData),
// never inside the address, and is never written to the log.
#include <string>

#include "game/shell/BaseModule.h"

namespace sl {
class GameEventArgs;
}

namespace game {

class LiBaoRewardPrototype;

class ExchangeCodeModule : public BaseModule {
 public:
  static constexpr const char* kFailTitle = "兑换失败";
  static constexpr const char* kRequestFailedLog = "兑换请求失败";
  static constexpr const char* kUnknownPackMessage = "礼包不存在，请联系客服";

  ~ExchangeCodeModule() override;

  void OnLoad() override;
  void Release() override;

  // The caller passes the code trimmed and non-empty; an empty code is
  // refused here as well (logged, nothing sent).
  void Redeem(const std::string& code);

  int ExchangCodeRetrunId() const { return exchangCodeRetrunId; }
  void SetExchangCodeRetrunId(int id) { exchangCodeRetrunId = id; }
  // The pack of the last granted code, or null.
  const LiBaoRewardPrototype* LastGrantedPack() const { return liBaoRewardPrototype; }

 private:
  void Subscribe();
  void Unsubscribe();
  void OnWebSuccess(const sl::GameEventArgs& e);
  void OnWebFailure(const sl::GameEventArgs& e);

  int exchangCodeRetrunId = -1;
  const LiBaoRewardPrototype* liBaoRewardPrototype = nullptr;
  bool subscribed_ = false;
};

}  // namespace game
