#pragma once
// The platform switch: the settings that tell one build of the game from
// another (the game server, the login form, the publisher SDK, the gift-code
// entry), the run-time flag of the SDK's device login, and the quit.
//
// The game server of each PlatformType is a setting: scheme, host and port
// come, in this order of precedence, from SetServerAddress (the build or the
// executable's --server), from the settings store ("Server.<member>.Scheme",
// ".Host", ".Port"), or from the defaults of DefaultServerAddress. A release
// server is always reached over HTTPS (with certificate checks); plain HTTP
// is accepted for loopback and, with a warning, for the internal servers.
//
// The first switch made becomes Instance; it stays until it is destroyed.
#include <any>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "game/shell/PlatformType.h"
#include "platform/framework/FrameworkComponent.h"

namespace sl {
class Settings;
}

namespace game {

// Where a game server listens. `Port` 0 is the scheme's default port.
struct ServerAddress {
  std::string Scheme = "http";
  std::string Host;
  int Port = 0;
  std::string Path = "/login/";

  // "scheme://host[:port]/login/".
  std::string BaseUrl() const;
  // "scheme://host[:port]", what a URL of this server starts with.
  std::string Origin() const;
  bool operator==(const ServerAddress&) const = default;
};

class MainGamePlatform : public sl::FrameworkComponent {
 public:
  // The texts of the exit dialog opened by the back key.
  static constexpr const char* kExitMessage = "是否要退出游戏？";
  static constexpr const char* kExitConfirmText = "退出";
  static constexpr const char* kExitCancelText = "取消";
  // The analytics header pair the SDK is given, unless the settings hold another.
  static constexpr const char* kDefaultAnalyticsHeaderKey = "herderkey_test";
  static constexpr const char* kDefaultAnalyticsHeaderValue = "erdelzYfjvr_wfec";

  MainGamePlatform();
  ~MainGamePlatform() override;

  // The first switch made, or null.
  static MainGamePlatform* Instance();

  bool IsInitResourceSuccess = false;
  PlatformType Platform = PlatformType::公司内网;
  bool IsShowLoginUI = true;
  bool IsUseSDK = true;
  bool IsOpenExchangFlag = true;
  bool IsSDKInitSuc = true;

  // Quits the application (the argument is ignored: the signature fits a dialog action).
  void ExitGame(const std::any& args = {});

  // The per-frame step: when resources are initialised and the back key was
  // pressed in this frame, asks for the exit dialog.
  void Update(double elapsed, double realElapsed) override;
  void Step(bool backKeyPressed);

  // Seams to the input and the form layer, which the switch does not know:
  // whether the back (escape) key went down this frame, and how to open the
  // two-button exit dialog (title empty, kExitMessage, kExitConfirmText,
  // kExitCancelText) whose confirm runs `confirm`.
  std::function<bool()> BackKeyPressed;
  std::function<void(std::function<void()> confirm)> OpenExitDialog;

  // ---- game servers ----
  static ServerAddress DefaultServerAddress(PlatformType type);
  // The address in use for a build target (see the header comment).
  ServerAddress GetServerAddress(PlatformType type) const;
  ServerAddress CurrentServerAddress() const { return GetServerAddress(Platform); }
  // Whether this build may offer the test login form, where a tester logs in
  // under any name typed: only a test build (negative Platform) that talks to
  // a test server, never one that reaches a release server.
  bool OffersTestLogin() const;
  // Overrides the address of one target for this run. False (and nothing
  // changes) for an address that is not well formed.
  bool SetServerAddress(PlatformType type, ServerAddress address);
  // The same from a URL "scheme://host[:port][/...]"; the path is always "/login/".
  bool SetServerUrl(PlatformType type, std::string_view url);
  void ClearServerAddress(PlatformType type);

  // The analytics header pair (settings "Platform.AnalyticsHeaderKey" and
  // "Platform.AnalyticsHeaderValue", defaults above).
  std::string AnalyticsHeaderKey() const;
  std::string AnalyticsHeaderValue() const;

  // A well-formed host: a DNS name, an IPv4 address or a bracketed IPv6 address.
  static bool IsValidHost(std::string_view host);
  static bool IsLoopbackHost(std::string_view host);
  // Parses "scheme://host[:port][/path]" (scheme http or https).
  static std::optional<ServerAddress> ParseServerUrl(std::string_view url);

 private:
  ServerAddress Sanitised(PlatformType type, ServerAddress address) const;
  sl::Settings* FindSettings() const;

  std::map<PlatformType, ServerAddress> overrides_;
};

}  // namespace game
