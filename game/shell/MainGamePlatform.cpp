/*
 * Decides which game server each build target talks to and turns the back key into a quit request.
 * An address comes from the run's overrides, else from the defaults with stored settings laid over
 * them; overridden and stored addresses pass through Sanitised before use. Each frame Update polls
 * the BackKeyPressed callback and hands the result to Step, which opens the exit dialog with
 * ExitGame as its confirm action. The first object built registers itself in instance_.
 */
#include "game/shell/MainGamePlatform.h"

#include <cctype>

#include "game/shell/MainGame.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/Runtime.h"
#include "platform/framework/Settings.h"

namespace game {

namespace {

MainGamePlatform* instance_ = nullptr;

// Port 0 stands for the scheme's own port. Port 443 counts as default under https but not under
// http, where it must stay in the URL.
bool IsDefaultPort(const std::string& scheme, int port) {
  return port == 0 || (scheme == "http" && port == 80) || (scheme == "https" && port == 443);
}

// Stricter than a number parse: a sign, a blank or an empty text is refused, so "host:" and
// "host:+80" are not accepted as URLs with a port.
bool IsDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

std::string ServerAddress::Origin() const {
  std::string out = Scheme + "://" + Host;
  if (!IsDefaultPort(Scheme, Port)) out += ":" + std::to_string(Port);
  return out;
}

std::string ServerAddress::BaseUrl() const { return Origin() + Path; }

MainGamePlatform::MainGamePlatform() {
  if (!instance_) instance_ = this;
  IsInitResourceSuccess = false;
}

MainGamePlatform::~MainGamePlatform() {
  // Destroying a later switch leaves the registered one alone. When the registered one goes, no
  // other living switch takes its place.
  if (instance_ == this) instance_ = nullptr;
}

MainGamePlatform* MainGamePlatform::Instance() { return instance_; }

void MainGamePlatform::ExitGame(const std::any&) {
  // The component's own Runtime comes first, then the one MainGame is bound to; with neither, the
  // call does nothing.
  sl::Runtime* rt = GetRuntime() ? GetRuntime() : MainGame::Runtime();
  if (rt) rt->RequestQuit();
}

void MainGamePlatform::Update(double, double) {
  // Stays false when no callback is set, which counts as no key press.
  bool pressed = false;
  if (BackKeyPressed) sl::Runtime::Guard("MainGamePlatform back key", [&] { pressed = BackKeyPressed(); });
  Step(pressed);
}

void MainGamePlatform::Step(bool backKeyPressed) {
  // A press made before the resources are initialised is dropped, not kept for later.
  if (!IsInitResourceSuccess || !backKeyPressed) return;
  if (!OpenExitDialog) {
    sl::Log::Warning("MainGamePlatform: the back key was pressed, but no exit dialog can be opened.");
    return;
  }
  // The confirm action captures this, so the switch must outlive the open dialog.
  sl::Runtime::Guard("MainGamePlatform exit dialog", [&] { OpenExitDialog([this] { ExitGame(); }); });
}

// ---------------------------------------------------------------- servers

bool MainGamePlatform::OffersTestLogin() const {
  // The build target alone does not settle it: an override or a stored setting can point a test
  // build at another server. The loop therefore compares the host really in use with the hosts of
  // the listed targets, ignoring scheme and port.
  if (static_cast<int>(Platform) >= 0 || IsReleaseServer(Platform)) return false;
  const ServerAddress current = CurrentServerAddress();
  for (PlatformType release : {PlatformType::Android_Quovel, PlatformType::IOS_Quovel, PlatformType::测试外网}) {
    if (GetServerAddress(release).Host == current.Host) return false;
  }
  return true;
}

ServerAddress MainGamePlatform::DefaultServerAddress(PlatformType type) {
  switch (type) {
    case PlatformType::Android_Quovel:
    case PlatformType::测试外网:
      return {"https", "game.stagelight.cn", 9901, "/login/"};
    case PlatformType::IOS_Quovel:
      return {"https", "ios.stagelight.cn", 0, "/login/"};
    case PlatformType::公司外网:
      return {"https", "build.stagelight.cn", 9901, "/login/"};
    // Any value without a case of its own also gets the loopback address.
    case PlatformType::公司内网:
    default:
      // The internal server is the local game server on this machine.
      return {"http", "127.0.0.1", 9901, "/login/"};
  }
}

bool MainGamePlatform::IsValidHost(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  if (host.front() == '[') {
    // Four characters is the length of "[::]", the shortest form let through. Inside the brackets
    // the characters are checked, not the grouping of the address.
    if (host.back() != ']' || host.size() < 4) return false;
    for (char c : host.substr(1, host.size() - 2)) {
      if (!(std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.')) return false;
    }
    return true;
  }
  // Counts the characters since the last dot, so that each label has 1 to 63. "a..b" fails at the
  // second dot, and "a." fails at the final return. IPv4 addresses take this path too, without a
  // range check on their numbers.
  size_t labelLength = 0;
  for (char c : host) {
    if (c == '.') {
      if (labelLength == 0) return false;
      labelLength = 0;
      continue;
    }
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-')) return false;
    if (++labelLength > 63) return false;
  }
  return labelLength != 0;
}

bool MainGamePlatform::IsLoopbackHost(std::string_view host) {
  if (host == "localhost" || host == "[::1]" || host == "::1") return true;
  return host.substr(0, 4) == "127." && IsValidHost(host);
}

std::optional<ServerAddress> MainGamePlatform::ParseServerUrl(std::string_view url) {
  ServerAddress a;
  auto sep = url.find("://");
  if (sep == std::string_view::npos) return std::nullopt;
  a.Scheme = std::string(url.substr(0, sep));
  if (a.Scheme != "http" && a.Scheme != "https") return std::nullopt;
  std::string_view rest = url.substr(sep + 3);
  std::string_view authority = rest.substr(0, rest.find('/'));
  std::string_view host = authority;
  // A bracketed IPv6 address contains colons itself, so its port is looked for after the closing
  // bracket.
  if (!authority.empty() && authority.front() == '[') {
    auto close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = authority.substr(0, close + 1);
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':' || !IsDigits(after.substr(1))) return std::nullopt;
      auto port = sl::ParseInt(after.substr(1));
      if (!port) return std::nullopt;
      a.Port = *port;
    }
  } else if (auto colon = authority.rfind(':'); colon != std::string_view::npos) {
    // An IPv6 address without brackets ends up here as well: "::1" splits into host ":" and port
    // 1, and IsValidHost then refuses the host.
    host = authority.substr(0, colon);
    std::string_view portText = authority.substr(colon + 1);
    if (!IsDigits(portText)) return std::nullopt;
    auto port = sl::ParseInt(portText);
    if (!port) return std::nullopt;
    a.Port = *port;
  }
  if (!IsValidHost(host) || a.Port < 0 || a.Port > 65535) return std::nullopt;
  a.Host = std::string(host);
  return a;
}

sl::Settings* MainGamePlatform::FindSettings() const {
  if (sl::Runtime* rt = GetRuntime()) {
    if (auto* s = rt->Find<sl::Settings>()) return s;
  }
  return MainGame::Setting();
}

ServerAddress MainGamePlatform::Sanitised(PlatformType type, ServerAddress a) const {
  // Each bad part is replaced on its own, so a wrong host does not discard a good port.
  const ServerAddress fallback = DefaultServerAddress(type);
  if (a.Scheme != "http" && a.Scheme != "https") {
    sl::Log::Warning("MainGamePlatform: the scheme '" + a.Scheme + "' of " + PlatformTypeName(type) +
                     " is not http or https; the default is used.");
    a.Scheme = fallback.Scheme;
  }
  if (!IsValidHost(a.Host)) {
    sl::Log::Warning("MainGamePlatform: the host of " + PlatformTypeName(type) + " is not a host name; the default is used.");
    a.Host = fallback.Host;
  }
  if (a.Port < 0 || a.Port > 65535) {
    sl::Log::Warning("MainGamePlatform: the port of " + PlatformTypeName(type) + " is out of range; the default is used.");
    a.Port = fallback.Port;
  }
  a.Path = "/login/";
  // Comes after the repairs above, so it judges the final scheme and host. A release target given
  // http with port 9901 becomes https and keeps port 9901.
  if (a.Scheme == "http" && !IsLoopbackHost(a.Host)) {
    if (IsReleaseServer(type)) {
      sl::Log::Warning("MainGamePlatform: the release server of " + PlatformTypeName(type) +
                       " is reached over HTTPS, not plain HTTP.");
      a.Scheme = "https";
    } else {
      sl::Log::Warning("MainGamePlatform: the server of " + PlatformTypeName(type) +
                       " is reached over plain HTTP; its traffic is not encrypted.");
    }
  }
  return a;
}

ServerAddress MainGamePlatform::GetServerAddress(PlatformType type) const {
  // An override replaces the whole address, so stored settings are not mixed in. It was sanitised
  // when SetServerAddress stored it.
  if (auto it = overrides_.find(type); it != overrides_.end()) return it->second;
  ServerAddress a = DefaultServerAddress(type);
  if (sl::Settings* s = FindSettings()) {
    const std::string prefix = "Server." + PlatformTypeName(type) + ".";
    // Tells whether a stored part was laid over the defaults; untouched defaults skip Sanitised
    // and its warnings. With just a stored port, scheme and host remain the defaults.
    bool any = false;
    if (s->HasSetting(prefix + "Scheme")) {
      a.Scheme = s->GetString(prefix + "Scheme", a.Scheme);
      any = true;
    }
    if (s->HasSetting(prefix + "Host")) {
      a.Host = s->GetString(prefix + "Host", a.Host);
      any = true;
    }
    if (s->HasSetting(prefix + "Port")) {
      a.Port = s->GetInt(prefix + "Port", a.Port);
      any = true;
    }
    if (any) return Sanitised(type, a);
  }
  return a;
}

bool MainGamePlatform::SetServerAddress(PlatformType type, ServerAddress address) {
  // Malformed input is refused here instead of being repaired, and an earlier override stays in
  // force. After this check Sanitised can still change the path, and the scheme of a release
  // server.
  if ((address.Scheme != "http" && address.Scheme != "https") || !IsValidHost(address.Host) || address.Port < 0 ||
      address.Port > 65535) {
    sl::Log::Error("MainGamePlatform: the server address for " + PlatformTypeName(type) + " is not well formed.");
    return false;
  }
  overrides_[type] = Sanitised(type, std::move(address));
  return true;
}

bool MainGamePlatform::SetServerUrl(PlatformType type, std::string_view url) {
  auto a = ParseServerUrl(url);
  if (!a) {
    sl::Log::Error("MainGamePlatform: '" + std::string(url) + "' is not a server address.");
    return false;
  }
  return SetServerAddress(type, *a);
}

// The next lookup falls back to the stored settings or the defaults; clearing a target without an
// override does nothing.
void MainGamePlatform::ClearServerAddress(PlatformType type) { overrides_.erase(type); }

std::string MainGamePlatform::AnalyticsHeaderKey() const {
  sl::Settings* s = FindSettings();
  // The default serves both when there is no settings store and when the store has no such key.
  return s ? s->GetString("Platform.AnalyticsHeaderKey", kDefaultAnalyticsHeaderKey) : kDefaultAnalyticsHeaderKey;
}

std::string MainGamePlatform::AnalyticsHeaderValue() const {
  sl::Settings* s = FindSettings();
  return s ? s->GetString("Platform.AnalyticsHeaderValue", kDefaultAnalyticsHeaderValue)
           : kDefaultAnalyticsHeaderValue;
}

}  // namespace game
