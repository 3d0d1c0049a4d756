/*
 * Logs the player in and keeps trying until the server gives a usable answer or a refusal. Login
 * stores the name and token and calls Send; the reply arrives as an event in OnSuccess or
 * OnFailure, which hands the account to the player-data store, schedules a retry or reports the
 * refusal. Update sends again once the retry time is reached. loginRequestId is 0 while no reply
 * is awaited, and retryAt_ is negative while no retry is due. OnLoad must run before Login, since
 * it makes the subscriptions that hear the replies.
 */
#include "game/boot/LoginModule.h"

#include <algorithm>
#include <any>
#include <vector>

#include "game/boot/BootServices.h"
#include "game/boot/LoginEvents.h"
#include "game/boot/StartupNotices.h"
#include "game/server/GetSvrDataComponent.h"
#include "game/server/PlatformUtil.h"
#include "game/server/PlayerIdentity.h"
#include "game/shell/MainGame.h"
#include "game/shell/MainGamePlatform.h"
#include "game/shell/WebRequestEvents.h"
#include "game/ui/UIExtension.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/LogExcerpt.h"
#include "platform/core/NumberText.h"
#include "platform/core/Runtime.h"
#include "platform/framework/EventPool.h"
#include "platform/json/Json.h"
#include "platform/store/KeyValueStore.h"
#include "platform/uimanager/UIManager.h"
#include "wire/ServerRecords.h"

namespace game {

namespace {

// Takes the platform component's value first, then the boot hook's, then a fixed default, so a
// request can be filled in even where neither of the first two exists.
int CurrentPlatformValue() {
  if (MainGamePlatform* p = MainGamePlatform::Instance()) return static_cast<int>(p->Platform);
  auto& boot = BootServices::Current();
  if (boot.Platform) return boot.Platform();
  return static_cast<int>(PlatformType::公司内网);
}

sl::KeyValueStore* LocalStore() {
  sl::Runtime* rt = MainGame::Runtime();
  return rt ? rt->Find<sl::KeyValueStore>() : nullptr;
}

}  // namespace

void LoginModule::OnLoad() {
  if (auto* pool = MainGame::Event()) {
    pool->Subscribe(WebRequestSuccessEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) { OnSuccess(e); });
    pool->Subscribe(WebRequestFailureEventArgs::EventId(), this, [this](const sl::GameEventArgs& e) { OnFailure(e); });
    subscribed_ = true;
  } else {
    sl::Log::Error("LoginModule: there is no event pool; login replies cannot be heard.");
  }
  BaseModule::OnLoad();
}

void LoginModule::Release() {
  if (subscribed_) {
    if (auto* pool = MainGame::Event()) pool->UnsubscribeOwner(this);
    subscribed_ = false;
  }
  // With both values cleared, no reply matches any more and Update has nothing due. The stored
  // name and token are kept.
  loginRequestId = 0;
  retryAt_ = -1.0;
  BaseModule::Release();
}

double LoginModule::Now() const {
  sl::Runtime* rt = MainGame::Runtime();
  return rt ? rt->clock().RealtimeSinceStartup() : 0.0;
}

double LoginModule::PendingRetryIn() const { return retryAt_ < 0 ? -1.0 : retryAt_ - Now(); }

void LoginModule::Login(const std::string& uid, const std::string& token) {
  if (uid.empty()) {
    sl::Log::Warning("LoginModule.Login: no user name; nothing is sent.");
    return;
  }
  lastLoginName_ = uid;
  token_ = token;
  refused_ = false;
  lastRefusal_.clear();
  if (sl::KeyValueStore* store = LocalStore()) {
    // Written only when the name differs, so repeated logins under one name do not write to the
    // store again.
    if (store->GetString(kAccountNameKey) != uid) store->SetString(kAccountNameKey, uid);
  }
  // A new login starts its own series of retries.
  retryDelay_ = kFirstRetrySeconds;
  loggedIn_ = false;
  Send();
}

void LoginModule::Send() {
  retryAt_ = -1.0;
  LoginData data;
  data.Platform = CurrentPlatformValue();
  data.Username = lastLoginName_;
  data.Token = token_;
  // Read again on every send, so a retry uses the install token the store has by then, and token_
  // serves only while that is empty.
  if (auto* svr = MainGame::GetSvrData()) {
    const std::string& install = svr->InstallToken();
    if (!install.empty()) data.Token = install;
  }
  // Overwriting the id is what drops replies to older requests: if request 8 goes out while 7 is
  // open, a reply with SerialId 7 no longer matches in OnSuccess or OnFailure. An id of 0 means
  // that nothing was sent and no event will follow, so the retry is scheduled right here.
  loginRequestId = PlatformUtil::PostRecord(PlatformUtil::LoginUrl(), data, this);
  if (loginRequestId == 0) ScheduleRetry("the request could not be sent");
}

void LoginModule::ScheduleRetry(const std::string& why) {
  retryAt_ = Now() + retryDelay_;
  sl::Log::Error("登录失败：" + why + "；" + sl::DoubleToShortest(retryDelay_) + " 秒后重试");
  // Doubled after use, so the first wait is the unchanged delay. A series of failures waits 1, 2,
  // 4, 8 and 16 seconds, then 30 each time, because 32 is cut to the maximum.
  retryDelay_ = std::min(retryDelay_ * 2.0, kMaxRetrySeconds);
  if (sl::UIManager* ui = MainGame::UI()) {
    UIExtension::OpenTips(*ui, std::vector<std::any>{std::string(kRetryToast)});
  }
}

void LoginModule::Update() {
  // Send resets retryAt_ before it does anything else, so a due retry goes out once and not on
  // every following frame.
  if (retryAt_ >= 0 && !lastLoginName_.empty() && Now() >= retryAt_) Send();
}

void LoginModule::OnFailure(const sl::GameEventArgs& e) {
  const auto& failure = static_cast<const WebRequestFailureEventArgs&>(e);
  // The pool delivers the failures of other requests here too. The test for 0 keeps an event with
  // SerialId 0 from matching while nothing is awaited.
  if (loginRequestId == 0 || failure.SerialId != loginRequestId) return;
  loginRequestId = 0;
  ScheduleRetry(failure.ErrorMessage.empty() ? std::string("no answer") : failure.ErrorMessage);
}

// The event only says that an answer came; the body decides what it means. An empty or unreadable
// body and a missing account lead to a retry, a refusal does not.
void LoginModule::OnSuccess(const sl::GameEventArgs& e) {
  const auto& reply = static_cast<const WebRequestSuccessEventArgs&>(e);
  if (loginRequestId == 0 || reply.SerialId != loginRequestId) return;
  loginRequestId = 0;
  const std::string& text = reply.GetWebResponseBytes();
  if (text.empty()) {
    ScheduleRetry("the reply is empty");
    return;
  }
  LoginCallbackData data;
  if (!sl::json::Read(text, data)) {
    ScheduleRetry("the reply cannot be read");
    return;
  }
  // Tested before the account id, because a refusal that names no account would otherwise be taken
  // for a faulty reply and retried.
  if (data.Code != 1) {
    Refused(data.Msg);
    return;
  }
  if (data.AccountId <= 0) {
    ScheduleRetry("the reply names no account (" + std::to_string(data.AccountId) + ")");
    return;
  }
  // The reply carries the session token: log what it says, never the token.
  sl::Log::Info("登录成功 Code:" + std::to_string(data.Code) + " AccountId:" + std::to_string(data.AccountId) +
                " Msg:" + sl::LogExcerpt(data.Msg));
  retryDelay_ = kFirstRetrySeconds;
  loggedIn_ = true;
  if (auto* svr = MainGame::GetSvrData()) {
    // The session is set before Init, and both come before the success event, so its listeners
    // find the account already in the store.
    svr->SetLoginSession(data.AccountId, data.SessionToken);
    svr->Init();
  } else {
    sl::Log::Error("LoginModule: there is no player-data store to keep the account " +
                   std::to_string(data.AccountId) + ".");
  }
  if (auto* pool = MainGame::Event()) pool->Fire<LoLoginSuccessEventArgs>(this);
  ShowStartupNotices();
}

// A lost secret is tested first and so explains the refusal whatever the server wrote. The
// bound-elsewhere case needs an exact match with kBoundElsewhereMsg; any other wording falls
// through to the general text, which quotes the server or says that no reason was given.
std::string LoginModule::RefusalText(const std::string& serverMsg, const std::string& name, bool secretLost) {
  if (secretLost) return sl::Format(kSecretLostText, {name});
  if (serverMsg == kBoundElsewhereMsg) return sl::Format(kKeyMismatchText, {name});
  return sl::Format(kRefusedText, {serverMsg.empty() ? std::string("未说明原因") : sl::LogExcerpt(serverMsg, 200)});
}

void LoginModule::Refused(const std::string& serverMsg) {
  // The server has answered and said no: asking again changes nothing, so
  // the player is told why and may try again by hand.
  refused_ = true;
  retryAt_ = -1.0;
  sl::Runtime* rt = MainGame::Runtime();
  auto* identity = rt ? rt->Find<PlayerIdentity>() : nullptr;
  const bool secretLost = identity && identity->SecretWasRemade();
  const std::string text = RefusalText(serverMsg, lastLoginName_, secretLost);
  sl::Log::Error("登录失败：服务器拒绝了登录（" + sl::LogExcerpt(serverMsg) + "）" +
                 (secretLost ? "；本机的安装密钥已丢失" : "") + "；不再自动重试");
  // Kept before the test for a UI, so LastRefusal() has the text even when no dialog can be shown.
  lastRefusal_ = text;
  sl::UIManager* ui = MainGame::UI();
  if (!ui) return;
  DialogParams p;
  p.Mode = 1;
  p.Title = kRefusedTitle;
  p.Message = text;
  p.ConfirmText = "重试";
  p.OnClickConfirm = [this](const std::any&) {
    // Goes through Login and not Send, which clears the refusal and starts the retry delay again
    // at one second.
    if (!lastLoginName_.empty()) Login(lastLoginName_, token_);
  };
  p.CloseType = DialogCloseType::NoneCloseBtn;
  UIExtension::OpenDialog(*ui, std::move(p));
}

// Shows what was noted before the login, such as the message LocalStoreOpener adds after moving a
// damaged store aside. Without a UI it returns before Take is called, so the notices are not taken
// and then lost.
void LoginModule::ShowStartupNotices() {
  sl::Runtime* rt = MainGame::Runtime();
  auto* notices = rt ? rt->Find<StartupNotices>() : nullptr;
  sl::UIManager* ui = MainGame::UI();
  if (!notices || !ui) return;
  for (std::string& message : notices->Take()) {
    // Logged before the text is moved into the dialog, since a moved-from string no longer has a
    // dependable value.
    sl::Log::Warning("LoginModule: the player is told: " + message);
    DialogParams p;
    p.Mode = 1;
    p.Title = "存档提示";
    p.Message = std::move(message);
    p.ConfirmText = "知道了";
    p.OnClickConfirm = [](const std::any&) {};
    UIExtension::OpenDialog(*ui, std::move(p));
  }
}

}  // namespace game
