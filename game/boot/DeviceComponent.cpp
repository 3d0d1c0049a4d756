/*
 * Keeps the install's identifier, logs in with it, and runs the publisher SDK's start. InitSDK
 * registers the anti-addiction handler, then starts the SDK if the platform asks for it; the
 * success callback leads to OnSdkInitialised, which sets up analytics and the login handlers
 * before it begins the SDK login. The callbacks share a weak reference to alive_ and return early
 * once Shutdown or destruction has expired it. The game-server login is a separate path that goes
 * through LoginModule and does not wait for the SDK.
 */
#include "game/boot/DeviceComponent.h"

#include <map>
#include <random>

#include "game/boot/LoginModule.h"
#include "game/server/PlayerIdentity.h"
#include "game/shell/MainGame.h"
#include "game/shell/MainGamePlatform.h"
#include "game/shell/ModuleComponent.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/sdk/PublisherSdk.h"
#include "platform/sdk/ShareSdk.h"
#include "platform/store/KeyValueStore.h"

namespace game {

namespace {

// Prefers the runtime the component belongs to and falls back to the one MainGame is bound to. The
// result may be null, so callers test it.
sl::Runtime* RuntimeOf(const sl::FrameworkComponent& c) {
  return c.GetRuntime() ? c.GetRuntime() : MainGame::Runtime();
}

std::string NewIdentifier() {
  std::random_device rd;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  // The mask keeps the low four bits, giving an index from 0 to 15: a random value of 0x2B gives
  // 11, the digit b. 32 digits make 128 bits.
  for (int i = 0; i < 32; ++i) out.push_back(kHex[rd() & 0xF]);
  return out;
}

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

}  // namespace

void DeviceComponent::OnInit() { device = std::make_unique<AndroidDevice>(); }

void DeviceComponent::Shutdown() {
  *alive_ = false;
  // Replacing the pointer drops the last strong reference, which is what makes the weak copies in
  // earlier callbacks expire. The new one serves callbacks registered if the component is used
  // again.
  alive_ = std::make_shared<bool>(true);
}

sl::sdk::PublisherSdk* DeviceComponent::Sdk() const {
  sl::Runtime* rt = RuntimeOf(*this);
  return rt ? rt->Find<sl::sdk::PublisherSdk>() : nullptr;
}

sl::sdk::ShareSdk* DeviceComponent::Share() const {
  sl::Runtime* rt = RuntimeOf(*this);
  return rt ? rt->Find<sl::sdk::ShareSdk>() : nullptr;
}

std::string DeviceComponent::DeviceUniqueIdentifier() {
  // Empty means not determined yet, so a call that failed for want of a store is tried again next
  // time.
  if (!deviceId_.empty()) return deviceId_;
  sl::Runtime* rt = RuntimeOf(*this);
  auto* store = rt ? rt->Find<sl::KeyValueStore>() : nullptr;
  if (auto* identity = rt ? rt->Find<PlayerIdentity>() : nullptr) {
    // The identity file speaks for the player; the store only mirrors it for older versions.
    deviceId_ = identity->DeviceId();
    // Writes only when the mirror differs from the identity file.
    if (store && store->GetString(kDeviceIdKey) != deviceId_) store->SetString(kDeviceIdKey, deviceId_);
    return deviceId_;
  }
  if (!store) {
    sl::Log::Error("DeviceComponent: there is no local store; the device has no identifier to log in with.");
    return {};
  }
  deviceId_ = store->GetString(kDeviceIdKey);
  // An empty stored value counts as no identifier. The new one is written back at once, so the
  // next run reads the same value.
  if (deviceId_.empty()) {
    deviceId_ = NewIdentifier();
    store->SetString(kDeviceIdKey, deviceId_);
  }
  return deviceId_;
}

void DeviceComponent::Login(const std::string&) {
  // Resolved before the module lookup, so the identifier is made and stored even if no login
  // module is registered.
  std::string uid = DeviceUniqueIdentifier();
  auto* modules = MainGame::Module();
  auto* login = modules ? modules->GetModule<LoginModule>() : nullptr;
  if (!login) {
    sl::Log::Error("DeviceComponent.Login: the login module is not registered; nothing is sent.");
    return;
  }
  login->Login(uid, "");
}

void DeviceComponent::InitSDK(const std::string& json) {
  sl::sdk::PublisherSdk* sdk = Sdk();
  std::weak_ptr<bool> alive = alive_;
  if (sdk) {
    // Registered before Init, so a result reported during the SDK's start finds its handler, and
    // registered even when IsUseSDK is false. Only a result with autoPopup quits the game; others
    // are just logged.
    sdk->SetAntiAddictionHandler([alive](const sl::sdk::AntiAddictionResult& result) {
      if (alive.expired()) return;
      sl::Log::Error(std::string("未成年用户，是否有弹窗  ") + TrueFalse(result.autoPopup));
      if (result.autoPopup) {
        if (auto* platform = MainGamePlatform::Instance()) platform->ExitGame();
      }
    });
  }
  MainGamePlatform* platform = MainGamePlatform::Instance();
  // No platform component counts as not using the SDK.
  bool useSdk = platform ? platform->IsUseSDK : false;
  if (useSdk) {
    if (!sdk) {
      sl::Log::Warning("DeviceComponent: this build has no publisher SDK; it is not started.");
    } else {
      sdk->Init(
          [this, alive](const sl::sdk::SdkInitInfo& info) {
            // This test must come before the member call: the lambda holds a raw this, which may
            // no longer exist when a late answer arrives.
            if (alive.expired()) return;
            OnSdkInitialised(info.deviceId, info.userUniqueId);
          },
          [alive](const sl::sdk::SdkError& error) {
            if (alive.expired()) return;
            sl::Log::Error("SDK init fail");
            (void)error;
          });
    }
  }
  // Runs whether or not the SDK is used, and straight after Init returns rather than from its
  // callback. The device is null until OnInit has run.
  if (device) device->InitSDK(json);
}

void DeviceComponent::OnSdkInitialised(const std::string& deviceId, const std::string& userUniqueId) {
  sl::sdk::PublisherSdk* sdk = Sdk();
  if (!sdk) return;
  sl::Log::Info("TxDeviceID:+" + deviceId);
  sdk->AnalyticsFlush();
  sdk->AnalyticsSetUserUniqueId(userUniqueId);
  std::map<std::string, std::string> header{
      {MainGamePlatform::kDefaultAnalyticsHeaderKey, MainGamePlatform::kDefaultAnalyticsHeaderValue}};
  if (auto* platform = MainGamePlatform::Instance()) {
    // Replaces the whole map, so exactly one pair is sent: the platform's own, or the default when
    // there is no platform.
    header = {{platform->AnalyticsHeaderKey(), platform->AnalyticsHeaderValue()}};
  }
  sdk->AnalyticsSetHeaderValues(header);
  std::weak_ptr<bool> alive = alive_;
  // Set before NormalLogin below, so that even an immediate answer has a receiver.
  sdk->SetLoginHandlers(
      [alive](const sl::sdk::SdkUser& user, sl::sdk::LoginInvokeMode mode) {
        if (alive.expired()) return;
        sl::Log::Info(sl::Format("SDK登录成功！mode:{0}", {sl::sdk::LoginInvokeModeName(mode)}));
        // The mobile number and the real-name state stay out of the log.
        sl::Log::Info(sl::Format("TWUser LoginType:{0} NickName:{1} Avatar:{2} IsLogin:{3}",
                                 {user.loginType, user.nickName, user.avatar, TrueFalse(user.isLogin)}));
        // In this component the flag follows the SDK login, not Init: true here, false again in
        // the failure handler.
        if (auto* platform = MainGamePlatform::Instance()) platform->IsSDKInitSuc = true;
      },
      [alive](const sl::sdk::SdkError& error, sl::sdk::LoginInvokeMode mode) {
        if (alive.expired()) return;
        sl::Log::Error(sl::Format("SDK登录失败！code:{0} msg:{1} mode:{2}",
                                  {std::to_string(error.code), error.message, sl::sdk::LoginInvokeModeName(mode)}));
        if (auto* platform = MainGamePlatform::Instance()) platform->IsSDKInitSuc = false;
      });
  if (auto* share = Share()) share->SubmitPolicyGrantResult(true);
  sdk->NormalLogin();
  // Both outcomes are only logged and nothing waits for them. The success line leaves out the info
  // it receives, which is personal data.
  sdk->CheckDeviceRealName(
      [alive](const sl::sdk::RealNameInfo&) {
        if (alive.expired()) return;
        sl::Log::Info("get device Verified onSuc");
      },
      [alive](const sl::sdk::SdkError& error) {
        if (alive.expired()) return;
        sl::Log::Info("get device Verified info OnFail:" + std::to_string(error.code) + ",errMsg:" + error.message);
      });
}

}  // namespace game
