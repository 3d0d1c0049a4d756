#pragma once
// The device component (MainGame::Device): starts the publisher SDK at
// start-up, logs what it reports, quits the game when its anti-addiction
// check asks for it, and logs in to the game server with this install's
// unique identifier.
//
// The identifier is made once per install (random, 32 hex digits) and kept
// in the install's identity file (PlayerIdentity) when the runtime has one,
// mirrored in the local key-value store under kDeviceIdKey; without an
// identity file it is kept in the store alone. Every later run logs in to
// the same account. The SDK user's mobile number and real-name state
// are personal data: they are never written to the log.
#include <memory>
#include <string>

#include "platform/framework/FrameworkComponent.h"

namespace sl::sdk {
class PublisherSdk;
class ShareSdk;
}  // namespace sl::sdk

namespace game {

// What a platform adds to the SDK start and the login.
class IDevice {
 public:
  virtual ~IDevice() = default;
  virtual void InitSDK(const std::string& json) = 0;
  virtual void Login(const std::string& json) = 0;
};

class AndroidDevice final : public IDevice {
 public:
  void InitSDK(const std::string&) override {}
  void Login(const std::string&) override {}
};

class DeviceComponent : public sl::FrameworkComponent {
 public:
  static constexpr const char* kDeviceIdKey = "DeviceUniqueIdentifier";

  void OnInit() override;
  void Shutdown() override;

  void InitSDK(const std::string& json);
  // Logs in with the device's unique identifier (the argument is not used).
  void Login(const std::string& json);

  // This install's stable identifier; made and kept on first use. Empty
  // (logged) when there is no local store to keep it in.
  std::string DeviceUniqueIdentifier();

 private:
  sl::sdk::PublisherSdk* Sdk() const;
  sl::sdk::ShareSdk* Share() const;
  void OnSdkInitialised(const std::string& deviceId, const std::string& userUniqueId);

  std::unique_ptr<IDevice> device;
  std::string deviceId_;
  // Cleared at shutdown so that SDK answers arriving later do nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
