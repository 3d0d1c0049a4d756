/*
 * Sends gift codes to the server and shows the answer in a dialog. Redeem posts the code and
 * stores the request's serial id; the web events come back through the event pool, and both
 * handlers drop an event whose id is not the stored one. Subscription is tracked by a flag, so
 * loading, redeeming, releasing and destruction can each ask for it or end it in any order.
 */
#include "game/server/ExchangeCodeModule.h"

#include "game/data/ToolsRows.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/server/PlatformUtil.h"
#include "game/shell/MainGame.h"
#include "game/shell/WebRequestEvents.h"
#include "game/tools/ToolsComponent.h"
#include "game/ui/UIExtension.h"
#include "platform/core/Log.h"
#include "platform/framework/EventPool.h"
#include "platform/json/Json.h"
#include "platform/uimanager/UIManager.h"
#include "wire/ServerRecords.h"

namespace game {

// The pool's handlers capture this object, so they must be gone before it is. After Release the
// flag is already down and this does nothing.
ExchangeCodeModule::~ExchangeCodeModule() { Unsubscribe(); }

void ExchangeCodeModule::OnLoad() { Subscribe(); }

void ExchangeCodeModule::Release() { Unsubscribe(); }

void ExchangeCodeModule::Subscribe() {
  // Without this check a Redeem after OnLoad would register the handlers twice.
  if (subscribed_) return;
  sl::EventPool* pool = MainGame::Event();
  if (!pool) {
    sl::Log::Error("ExchangeCodeModule: there is no event pool; gift-code replies cannot be heard.");
    return;
  }
  pool->Subscribe(WebRequestSuccessEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) { OnWebSuccess(e); });
  pool->Subscribe(WebRequestFailureEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) { OnWebFailure(e); });
  subscribed_ = true;
}

void ExchangeCodeModule::Unsubscribe() {
  if (!subscribed_) return;
  if (sl::EventPool* pool = MainGame::Event()) pool->UnsubscribeOwner(this);
  subscribed_ = false;
}

void ExchangeCodeModule::Redeem(const std::string& code) {
  if (code.empty()) {
    sl::Log::Warning("ExchangeCodeModule.Redeem: an empty gift code is not sent.");
    return;
  }
  // Tries again in case the pool did not exist at OnLoad, and comes before the post so that the
  // reply finds a listener.
  Subscribe();
  ApplyExchangeCodeData data;
  GetSvrDataComponent* store = MainGame::GetSvrData();
  data.AccountId = store ? store->AccountId : 0;
  data.Code = code;
  // A second Redeem overwrites the id: if the first got 7 and the second 8, the reply to 7 no
  // longer matches.
  exchangCodeRetrunId = PlatformUtil::PostRecord(PlatformUtil::ApplyExchangeUrl(), data);
}

void ExchangeCodeModule::OnWebFailure(const sl::GameEventArgs& e) {
  const auto& args = static_cast<const WebRequestFailureEventArgs&>(e);
  // Ids of zero or below mean that no request is waiting, which covers the initial -1 as well as
  // the value left after a reply.
  if (exchangCodeRetrunId <= 0 || args.SerialId != exchangCodeRetrunId) return;
  exchangCodeRetrunId = -1;
  sl::Log::Error(kRequestFailedLog);
}

void ExchangeCodeModule::OnWebSuccess(const sl::GameEventArgs& e) {
  const auto& args = static_cast<const WebRequestSuccessEventArgs&>(e);
  if (exchangCodeRetrunId <= 0 || args.SerialId != exchangCodeRetrunId) return;
  // Cleared before the body is read, so the request counts as answered even when its reply is
  // unreadable.
  exchangCodeRetrunId = -1;
  ExchangeCodeRewardCallbackData reply;
  std::string error;
  if (!sl::json::Read(args.GetWebResponseBytes(), reply, &error)) {
    sl::Log::Error(std::string(kRequestFailedLog) + ": the reply does not read (" + error + ").");
    return;
  }
  DialogParams p;
  p.Mode = 1;
  p.ConfirmText = "确定";
  if (reply.Code == 1) {
    ToolsComponent* tools = MainGame::Tools();
    const LiBaoRewardPrototype* row = tools ? tools->GetReward(reply.Reward) : nullptr;
    if (row) {
      // Kept for LastGrantedPack; a later refused code leaves it in place.
      liBaoRewardPrototype = row;
      p.Title = reply.Msg;
      p.Message = row->Describe;
    } else {
      // The server took the code but names no pack this game knows: saying
      // "redeemed" would be untrue, the player got nothing.
      sl::Log::Error("ExchangeCodeModule: the redeemed gift code names no gift pack of this game (" + reply.Reward +
                     ").");
      p.Title = kFailTitle;
      p.Message = kUnknownPackMessage;
    }
  } else {
    p.Title = kFailTitle;
    p.Message = reply.Msg;
  }
  if (sl::UIManager* ui = MainGame::UI()) {
    UIExtension::OpenDialog(*ui, std::move(p));
  } else {
    sl::Log::Error("ExchangeCodeModule: there is no form layer to show the gift-code answer.");
  }
}

}  // namespace game
